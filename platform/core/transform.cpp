/*
 * Derives world placement from local values on demand by walking up the parent chain. No world
 * value is cached, so moving a parent shows in its children at the next read. World setters
 * convert through the parent's inverse and store only local values.
 */
#include "platform/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace core {

namespace {
const Transform* ParentOf(const GameObject& owner) {
  return owner.parent() ? &owner.parent()->transform() : nullptr;
}
}  // namespace

vec3 Transform::position() const {
  const Transform* parent = ParentOf(owner_);
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

// Multiplies rotations alone, so scale in the parent chain has no part in the result.
quat Transform::rotation() const {
  const Transform* parent = ParentOf(owner_);
  return parent ? parent->rotation() * localRotation_ : localRotation_;
}

// The parent's matrix is inverted here, so no scale up the chain may be zero.
void Transform::SetPosition(vec3 world) {
  const Transform* parent = ParentOf(owner_);
  localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(quat world) {
  const Transform* parent = ParentOf(owner_);
  localRotation_ = glm::normalize(parent ? glm::inverse(parent->rotation()) * world : world);
}

void Transform::TranslateSelf(vec3 delta) { SetPosition(position() + rotation() * delta); }

void Transform::RotateAround(vec3 point, vec3 axis, float degrees) {
  const quat turn = AngleAxis(degrees, axis);
  // Half a turn about y through (1, 0, 0) takes a position of (3, 0, 0) to (-1, 0, 0).
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(vec3 target, vec3 worldUp) {
  const vec3 from = position();
  vec3 forward = target - from;
  // A target at the object's own position gives no direction to normalize, so the rotation stays.
  if (glm::length(forward) < 1e-6f) return;
  forward = glm::normalize(forward);
  vec3 right = glm::cross(worldUp, forward);
  if (glm::length(right) < 1e-6f) right = glm::cross(kForward, forward);  // looking along worldUp
  right = glm::normalize(right);
  const vec3 up = glm::cross(forward, right);
  // Columns are the images of the local axes x, y, z.
  SetRotation(glm::quat_cast(glm::mat3(right, up, forward)));
}

glm::mat4 Transform::localToWorld() const {
  // Applies right to left: scale, then rotation, then translation.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  const Transform* parent = ParentOf(owner_);
  return parent ? parent->localToWorld() * local : local;
}

vec3 Transform::TransformPoint(vec3 local) const { return vec3(localToWorld() * vec4(local, 1.0f)); }

vec3 Transform::InverseTransformPoint(vec3 world) const {
  return vec3(glm::inverse(localToWorld()) * vec4(world, 1.0f));
}

}  // namespace core
