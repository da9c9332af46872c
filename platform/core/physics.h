#pragma once
// Box colliders and ray casts against them.

#include <optional>

#include "platform/core/camera.h"
#include "platform/core/component.h"

namespace core {

class Engine;
class GameObject;

// Box in the object's local space, scaled and turned with its transform.
class BoxCollider : public PassiveComponent {
 public:
  vec3 center{0.0f};
  vec3 size{1.0f};
  bool enabled = true;
};

struct RaycastHit {
  GameObject* object = nullptr;  // owner of the collider hit
  float distance = 0;
  vec3 point{0.0f};
};

// Nearest hit of an enabled collider on an active object within maxDistance.
std::optional<RaycastHit> Raycast(const Engine& engine, const Ray& ray, float maxDistance);
// Distance along the ray to the box, if the ray enters it within maxDistance.
std::optional<float> IntersectBox(const Ray& ray, const BoxCollider& box, float maxDistance);

}  // namespace core
