#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/render/meshes.h"

namespace {

const render::MeshData& Named(const std::vector<render::MeshData>& meshes, const std::string& name) {
  const auto it = std::find_if(meshes.begin(), meshes.end(), [&](const render::MeshData& m) { return m.name == name; });
  EXPECT_NE(it, meshes.end()) << name;
  return *it;
}

// +1 when the triangle's winding turns outward from the origin, -1 inward.
int Facing(const render::MeshData& mesh, std::size_t t) {
  const glm::vec3 a = mesh.vertices[mesh.indices[t]].position, b = mesh.vertices[mesh.indices[t + 1]].position,
                  c = mesh.vertices[mesh.indices[t + 2]].position;
  return glm::dot(glm::cross(b - a, c - a), a + b + c) > 0 ? 1 : -1;
}

// Back faces are culled, so a crack or a triangle wound the other way shows as a hole.
TEST(Meshes, TheTileIsClosedWoundLikeTheBlockAndAsLargeAsATile) {
  const std::vector<render::MeshData> meshes = render::BuildMeshes();
  const render::MeshData& tile = Named(meshes, "tile");
  const render::MeshData& block = Named(meshes, "block");
  ASSERT_FALSE(tile.indices.empty());
  ASSERT_EQ(tile.indices.size() % 3, 0u);

  // Closed and consistently wound: every directed edge once, and its reverse once.
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
  for (std::size_t t = 0; t < tile.indices.size(); t += 3)
    for (int k = 0; k < 3; ++k) ++edges[{tile.indices[t + k], tile.indices[t + (k + 1) % 3]}];
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
    EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "open edge " << edge.first << "-" << edge.second;
  }

  const int blockFacing = Facing(block, 0);
  for (std::size_t t = 0; t < block.indices.size(); t += 3) ASSERT_EQ(Facing(block, t), blockFacing);
  for (std::size_t t = 0; t < tile.indices.size(); t += 3) EXPECT_EQ(Facing(tile, t), blockFacing) << "triangle " << t / 3;

  glm::vec3 low(0.0f), high(0.0f);
  for (const render::Vertex& v : tile.vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(high[axis] - low[axis], render::kTileSize[axis], 1e-6f) << "axis " << axis;
    EXPECT_NEAR(high[axis], -low[axis], 1e-6f) << "centred, axis " << axis;
  }
  // The seam of the two tones runs across the sides, not past the front or the back.
  EXPECT_GT(tile.splitZ, low.z);
  EXPECT_LT(tile.splitZ, high.z);
}

}  // namespace
