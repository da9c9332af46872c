/*
 * Casts rays against box colliders. Raycast tries the enabled colliders on active objects and
 * keeps the smallest distance IntersectBox returns; on a tie the first one found stays.
 */
#include "platform/core/physics.h"

#include <limits>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace core {

std::optional<float> IntersectBox(const Ray& ray, const BoxCollider& box, float maxDistance) {
  // Slab test in the box's local space, where it is axis aligned.
  const glm::mat4 toLocal = glm::inverse(box.transform().localToWorld());
  const vec3 origin = vec3(toLocal * vec4(ray.origin, 1.0f));
  // The w of 0 leaves translation out. The result is not normalised, so its length follows the
  // box's scale.
  const vec3 direction = vec3(toLocal * vec4(ray.direction, 0.0f));
  const vec3 lo = box.center - box.size * 0.5f;
  const vec3 hi = box.center + box.size * 0.5f;
  // Starting at 0 rejects boxes behind the origin and gives distance 0 when the ray starts inside
  // one.
  float tMin = 0.0f;
  float tMax = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to these two faces never crosses them, so it misses unless it starts between
    // them.
    if (std::abs(direction[axis]) < 1e-12f) {
      if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
      continue;
    }
    float t0 = (lo[axis] - origin[axis]) / direction[axis];
    float t1 = (hi[axis] - origin[axis]) / direction[axis];
    // A ray running down the axis meets the hi face first; t0 must be the entry and t1 the exit.
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    if (tMin > tMax) return std::nullopt;
  }
  // The local parameter equals world distance only without scale: measure in world.
  const vec3 hitLocal = origin + direction * tMin;
  const vec3 hitWorld = box.transform().TransformPoint(hitLocal);
  const float distance = glm::length(hitWorld - ray.origin);
  if (distance > maxDistance) return std::nullopt;
  return distance;
}

std::optional<RaycastHit> Raycast(const Engine& engine, const Ray& ray, float maxDistance) {
  std::optional<RaycastHit> best;
  for (BoxCollider* box : engine.FindComponents<BoxCollider>()) {
    if (!box->enabled || !box->gameObject().activeInHierarchy()) continue;
    // Distance is in world units, so the hit point computed from it needs a ray direction of unit
    // length.
    auto distance = IntersectBox(ray, *box, maxDistance);
    if (distance && (!best || *distance < best->distance))
      best = RaycastHit{&box->gameObject(), *distance, ray.origin + ray.direction * *distance};
  }
  return best;
}

}  // namespace core
