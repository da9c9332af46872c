#pragma once
// Mesh geometry the renderer knows by name, built on the CPU once at start-up.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace render {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

struct MeshData {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  // Multiplies the material colour. Below local z splitZ the mesh takes
  // lowerColor instead, decided per pixel, so that a two-tone body needs no rows
  // of vertices along its seam. A colour per mesh, not per vertex, costs the
  // fragments no interpolated input.
  glm::vec4 color{1.0f};
  float splitZ = -std::numeric_limits<float>::infinity();
  glm::vec4 lowerColor{1.0f};
};

// Tile proportions follow the cell pitch (0.26 x 0.28 x 0.115) with a small gap.
inline constexpr glm::vec3 kTileSize{0.25f, 0.27f, 0.11f};
inline constexpr float kTileBevel = 0.02f;
// Where the tile's ivory front meets its jade back, along its local z.
inline constexpr float kTileSeamZ = -0.0105f;
// The picture on a tile's front.
inline constexpr glm::vec2 kFaceSize{0.21f, 0.23f};
// Marker plate, slightly larger than a tile front, and its offset from the marker's origin.
inline constexpr glm::vec2 kMarkerSize{0.29f, 0.31f};
inline constexpr float kMarkerLift = 0.075f + kTileSize.z * 0.5f + 0.001f;

// "tile_face", "tile", "block", "marker", "quad", in the order that opaque draws
// take (the renderer batches them by mesh first): a picture before the tile
// that it lies on, so that the depth test spares the tile's fragments under it
// and a software rasterizer does not shade them.
std::vector<MeshData> BuildMeshes();

}  // namespace render
