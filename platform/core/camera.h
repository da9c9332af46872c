#pragma once
// Perspective camera on a scene object. Screen points are pixels with the origin
// at the bottom left and y up; the viewport is a normalised rectangle of the screen.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace core {

struct Ray {
  vec3 origin;
  vec3 direction;  // unit length
};

struct Viewport {
  float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public PassiveComponent {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Viewport viewport;
  // Moves the image in the viewport without turning the camera, in halves of
  // the viewport (1 moves the centre of view to an edge), as a shifted lens
  // does: a camera that looks down at an object near it can keep the object's
  // near side, which looms large, in view without widening the lens.
  vec2 lensShift{0.0f};
  int depth = 0;                 // drawn in ascending depth order
  vec4 clearColor{0.1f, 0.12f, 0.16f, 1.0f};
  bool clearColorBuffer = true;  // false: only depth is cleared (drawn over earlier cameras)
  // Only objects whose layer bit is set are drawn by this camera.
  unsigned cullingMask = ~0u;

  // Pixel rectangle of the viewport on a screen of the given size.
  vec4 PixelRect(vec2 screen) const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(vec2 screen) const;
  Ray ScreenPointToRay(vec2 pixel, vec2 screen) const;
  // x, y in pixels; z the distance in front of the camera along its forward axis.
  vec3 WorldToScreenPoint(vec3 world, vec2 screen) const;
};

}  // namespace core
