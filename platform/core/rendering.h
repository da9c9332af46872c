#pragma once
// What a backend needs to draw an object: a mesh by name and its materials.
// Headless runs keep these as plain data; the desktop backend draws them.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/resources.h"

namespace core {

class MeshRenderer : public PassiveComponent {
 public:
  std::string mesh;  // "tile", "block", "marker", "quad", ... (the backend knows them)
  std::vector<const Material*> materials;
  bool enabled = true;
  unsigned layer = 1;  // bit tested against Camera::cullingMask
  // Multiplies the material's colour for this object alone (a dimmed tile).
  vec4 tint{1.0f};
};

// Sunlight plus ambient, one per scene.
class DirectionalLight : public PassiveComponent {
 public:
  vec3 color{1.0f};
  float intensity = 1.0f;
  vec3 ambient{0.35f};
};

}  // namespace core
