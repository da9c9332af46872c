#pragma once
// Position, rotation and scale of a scene object relative to its parent, with
// the world-space operations the game uses.

#include "platform/core/math.h"

namespace core {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  vec3 localPosition() const { return localPosition_; }
  quat localRotation() const { return localRotation_; }
  vec3 localScale() const { return localScale_; }
  void SetLocalPosition(vec3 p) { localPosition_ = p; }
  void SetLocalRotation(quat q) { localRotation_ = glm::normalize(q); }
  void SetLocalScale(vec3 s) { localScale_ = s; }

  vec3 position() const;
  quat rotation() const;
  vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  void SetPosition(vec3 world);
  void SetRotation(quat world);
  void SetEulerAngles(vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

  // Own axes in world space.
  vec3 right() const { return rotation() * kRight; }
  vec3 up() const { return rotation() * kUp; }
  vec3 forward() const { return rotation() * kForward; }

  // Moves along the object's own axes (x right, y up, z forward).
  void TranslateSelf(vec3 delta);
  void TranslateWorld(vec3 delta) { SetPosition(position() + delta); }
  // Orbits about a world axis through a world point; position and orientation turn together.
  void RotateAround(vec3 point, vec3 axis, float degrees);
  // Turns so that forward points at the target, keeping up as close to worldUp as possible.
  void LookAt(vec3 target, vec3 worldUp = kUp);

  glm::mat4 localToWorld() const;
  vec3 TransformPoint(vec3 local) const;
  vec3 InverseTransformPoint(vec3 world) const;

 private:
  GameObject& owner_;
  vec3 localPosition_{0.0f};
  quat localRotation_{1, 0, 0, 0};
  vec3 localScale_{1.0f};
};

}  // namespace core
