#include "platform/core/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/transform.h"

namespace core {

vec4 Camera::PixelRect(vec2 screen) const {
  return {viewport.x * screen.x, viewport.y * screen.y, viewport.width * screen.x, viewport.height * screen.y};
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // World to camera: inverse of the camera's rotation and position (scale ignored).
  const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t.rotation()));
  return rotation * glm::translate(glm::mat4(1.0f), -t.position());
}

glm::mat4 Camera::ProjectionMatrix(vec2 screen) const {
  const vec4 rect = PixelRect(screen);
  const float aspect = rect.w > 0 ? rect.z / rect.w : 1.0f;
  // Left-handed: the camera looks down +z.
  glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
  // Clip w is the view depth, so this adds the shift to x and y after the divide.
  projection[2][0] += lensShift.x;
  projection[2][1] += lensShift.y;
  return projection;
}

Ray Camera::ScreenPointToRay(vec2 pixel, vec2 screen) const {
  const vec4 rect = PixelRect(screen);
  const float ndcX = (rect.z > 0 ? (pixel.x - rect.x) / rect.z * 2.0f - 1.0f : 0.0f) - lensShift.x;
  const float ndcY = (rect.w > 0 ? (pixel.y - rect.y) / rect.w * 2.0f - 1.0f : 0.0f) - lensShift.y;
  const float aspect = rect.w > 0 ? rect.z / rect.w : 1.0f;
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const vec3 local{ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f};
  const Transform& t = transform();
  const vec3 direction = glm::normalize(t.rotation() * local);
  // Rays start on the near plane, as a pick through the lens would.
  return {t.position() + direction * (nearClip / glm::normalize(local).z), direction};
}

vec3 Camera::WorldToScreenPoint(vec3 world, vec2 screen) const {
  const Transform& t = transform();
  const vec3 local = glm::conjugate(t.rotation()) * (world - t.position());
  const vec4 rect = PixelRect(screen);
  const float aspect = rect.w > 0 ? rect.z / rect.w : 1.0f;
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  if (std::abs(local.z) < 1e-6f)
    return {rect.x + (lensShift.x + 1.0f) * 0.5f * rect.z, rect.y + (lensShift.y + 1.0f) * 0.5f * rect.w, local.z};
  const float ndcX = local.x / (local.z * tanHalf * aspect) + lensShift.x;
  const float ndcY = local.y / (local.z * tanHalf) + lensShift.y;
  return {rect.x + (ndcX + 1.0f) * 0.5f * rect.z, rect.y + (ndcY + 1.0f) * 0.5f * rect.w, local.z};
}

}  // namespace core
