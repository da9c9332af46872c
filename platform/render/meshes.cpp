#include "platform/render/meshes.h"

#include <cmath>

namespace render {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

const vec4 kIvory{0.98f, 0.96f, 0.9f, 1.0f};
const vec4 kJade{0.16f, 0.52f, 0.42f, 1.0f};

// Coordinates along one axis of half-extent h: dense in the bevels, sparse in the flat.
std::vector<float> AxisSamples(float h, float r, std::vector<float> extra = {}) {
  std::vector<float> s;
  const int bevelSteps = 1;  // software rasterizers pay per vertex: keep the tile light
  for (int i = 0; i <= bevelSteps; ++i) s.push_back(-h + r * (1 - std::cos(1.5707963f * static_cast<float>(i) / bevelSteps)));
  for (float e : extra) s.push_back(e);
  for (int i = bevelSteps; i >= 0; --i) s.push_back(h - r * (1 - std::cos(1.5707963f * static_cast<float>(i) / bevelSteps)));
  return s;
}

// A box whose edges and corners are rounded with radius r: every grid point of
// the box surface is pushed out from the inner box by r along its offset.
MeshData RoundedBox(const std::string& name, vec3 size, float r) {
  MeshData mesh{name, {}, {}};
  const vec3 h = size * 0.5f;
  const vec3 inner = h - vec3(r);
  // Extra z samples so the ivory front and the jade back meet along a crisp line.
  const std::vector<float> axes[3] = {AxisSamples(h.x, r), AxisSamples(h.y, r), AxisSamples(h.z, r, {-0.012f, -0.009f})};
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      const auto& us = axes[ua];
      const auto& vs = axes[va];
      const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
      for (std::size_t j = 0; j < vs.size(); ++j)
        for (std::size_t i = 0; i < us.size(); ++i) {
          vec3 p(0.0f);
          p[axis] = static_cast<float>(sign) * h[axis];
          p[ua] = us[i];
          p[va] = vs[j];
          const vec3 core = glm::clamp(p, -inner, inner);
          const vec3 offset = p - core;
          vec3 n = glm::length(offset) > 1e-6f ? glm::normalize(offset) : vec3(0.0f);
          if (glm::length(n) < 0.5f) n[axis] = static_cast<float>(sign);
          const vec3 pos = core + n * r;
          const vec2 uv{static_cast<float>(i) / static_cast<float>(us.size() - 1), static_cast<float>(j) / static_cast<float>(vs.size() - 1)};
          mesh.vertices.push_back({pos, n, uv, pos.z > -0.0105f ? kIvory : kJade});
        }
      const auto w = static_cast<std::uint32_t>(us.size());
      for (std::uint32_t j = 0; j + 1 < vs.size(); ++j)
        for (std::uint32_t i = 0; i + 1 < w; ++i) {
          const std::uint32_t a = base + j * w + i, b = a + 1, c = a + w, d = c + 1;
          if (sign > 0) mesh.indices.insert(mesh.indices.end(), {a, b, d, a, d, c});
          else mesh.indices.insert(mesh.indices.end(), {a, d, b, a, c, d});
        }
    }
  }
  return mesh;
}

void AddQuad(MeshData& mesh, vec3 centre, vec3 right, vec3 up, vec3 normal, vec2 uv0, vec2 uv1, vec4 color = vec4(1.0f)) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({centre - right - up, normal, {uv0.x, uv1.y}, color});
  mesh.vertices.push_back({centre + right - up, normal, {uv1.x, uv1.y}, color});
  mesh.vertices.push_back({centre + right + up, normal, {uv1.x, uv0.y}, color});
  mesh.vertices.push_back({centre - right + up, normal, {uv0.x, uv0.y}, color});
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Block() {
  MeshData mesh{"block", {}, {}};
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      vec3 n(0.0f), u(0.0f), v(0.0f);
      n[axis] = static_cast<float>(sign);
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      AddQuad(mesh, n * 0.5f, u, v, n, {0, 0}, {1, 1});
    }
  return mesh;
}

}  // namespace

std::vector<MeshData> BuildMeshes() {
  std::vector<MeshData> meshes;
  meshes.push_back(RoundedBox("tile", kTileSize, kTileBevel));

  // The picture sits just in front of the flat front (+z). Seen from +z the
  // tile's +x is on the viewer's left, so u runs towards -x to read unmirrored.
  MeshData face{"tile_face", {}, {}};
  AddQuad(face, {0, 0, kTileSize.z * 0.5f + 0.0006f}, {-kFaceSize.x * 0.5f, 0, 0}, {0, kFaceSize.y * 0.5f, 0}, {0, 0, 1}, {0, 0}, {1, 1});
  meshes.push_back(std::move(face));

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
