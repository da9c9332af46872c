#include "platform/render/meshes.h"

#include <cmath>

namespace render {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

const vec4 kIvory{0.98f, 0.96f, 0.9f, 1.0f};
const vec4 kJade{0.16f, 0.52f, 0.42f, 1.0f};

// A box whose edges and corners are rounded with radius r in one step: the
// points of a 4 x 4 x 4 lattice on the box surface (each axis sampled at the
// faces and where the bevels start), each pushed out from the inner box by r
// along its offset. The faces share the points where they meet, so a software
// rasterizer shades each once; the front is ivory, the back jade.
// Wound like the block: counter-clockwise seen from outside in right-handed
// terms, which under the engine's left-handed camera is clockwise on screen, so
// culling keeps the far walls and the board shows their insides (the jade sides
// players see). Turning the winding draws the outside, all ivory from the front:
// a change of look, not a fix to make in passing.
MeshData RoundedBox(const std::string& name, vec3 size, float r) {
  MeshData mesh{name, {}, {}};
  mesh.color = kIvory;
  mesh.splitZ = kTileSeamZ;
  mesh.lowerColor = kJade;
  const vec3 h = size * 0.5f;
  const vec3 inner = h - vec3(r);
  constexpr int kSamples = 4;
  const auto sample = [&](int axis, int i) {
    const float at[kSamples] = {-h[axis], -inner[axis], inner[axis], h[axis]};
    return at[i];
  };
  // Vertex of each lattice point on the surface, made when first used.
  std::uint32_t index[kSamples][kSamples][kSamples];
  for (auto& plane : index)
    for (auto& row : plane)
      for (auto& v : row) v = UINT32_MAX;
  const auto vertex = [&](int x, int y, int z) {
    std::uint32_t& slot = index[x][y][z];
    if (slot != UINT32_MAX) return slot;
    const vec3 p(sample(0, x), sample(1, y), sample(2, z));
    const vec3 core = glm::clamp(p, -inner, inner);
    const vec3 offset = p - core;  // never zero on the surface
    const vec3 n = glm::normalize(offset);
    slot = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({core + n * r, n, {0, 0}});
    return slot;
  };
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      const auto at = [&](int i, int j) {
        int c[3];
        c[axis] = sign < 0 ? 0 : kSamples - 1;
        c[ua] = i;
        c[va] = j;
        return vertex(c[0], c[1], c[2]);
      };
      for (int j = 0; j + 1 < kSamples; ++j)
        for (int i = 0; i + 1 < kSamples; ++i) {
          const std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
          if (sign > 0) mesh.indices.insert(mesh.indices.end(), {a, b, d, a, d, c});
          else mesh.indices.insert(mesh.indices.end(), {a, d, b, a, c, d});
        }
    }
  }
  return mesh;
}

void AddQuad(MeshData& mesh, vec3 centre, vec3 right, vec3 up, vec3 normal, vec2 uv0, vec2 uv1) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({centre - right - up, normal, {uv0.x, uv1.y}});
  mesh.vertices.push_back({centre + right - up, normal, {uv1.x, uv1.y}});
  mesh.vertices.push_back({centre + right + up, normal, {uv1.x, uv0.y}});
  mesh.vertices.push_back({centre - right + up, normal, {uv0.x, uv0.y}});
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Block() {
  MeshData mesh{"block", {}, {}};
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      vec3 n(0.0f), u(0.0f), v(0.0f);
      n[axis] = static_cast<float>(sign);
      // Wound outward on every face (right x up along the normal): back faces are culled.
      u[(axis + 1) % 3] = 0.5f * static_cast<float>(sign);
      v[(axis + 2) % 3] = 0.5f;
      AddQuad(mesh, n * 0.5f, u, v, n, {0, 0}, {1, 1});
    }
  return mesh;
}

}  // namespace

std::vector<MeshData> BuildMeshes() {
  std::vector<MeshData> meshes;
  // The picture sits just in front of the flat front (+z). Seen from +z the
  // tile's +x is on the viewer's left, so u runs towards -x to read unmirrored.
  MeshData face{"tile_face", {}, {}};
  AddQuad(face, {0, 0, kTileSize.z * 0.5f + 0.0006f}, {-kFaceSize.x * 0.5f, 0, 0}, {0, kFaceSize.y * 0.5f, 0}, {0, 0, 1}, {0, 0}, {1, 1});
  meshes.push_back(std::move(face));
  meshes.push_back(RoundedBox("tile", kTileSize, kTileBevel));

  meshes.push_back(Block());

  // The board puts a marker 0.075 behind the centre of its tile, turned like the
  // tile (Euler 0, 180, 0): the plate lies 0.131 along local +z, on the tile's front.
  MeshData marker{"marker", {}, {}};
  AddQuad(marker, {0, 0, kMarkerLift}, {-kMarkerSize.x * 0.5f, 0, 0}, {0, kMarkerSize.y * 0.5f, 0}, {0, 0, 1}, {0, 0}, {1, 1});
  meshes.push_back(std::move(marker));

  MeshData quad{"quad", {}, {}};
  AddQuad(quad, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1}, {0, 0}, {1, 1});
  meshes.push_back(std::move(quad));
  return meshes;
}

}  // namespace render
