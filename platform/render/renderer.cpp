#include "platform/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/adverts.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/particles.h"
#include "platform/core/rendering.h"
#include "platform/core/transform.h"
#include "platform/core/ui.h"
#include "platform/render/gl.h"
#include "platform/render/render_host.h"

namespace render {

namespace {

using glm::mat4;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// Lighting is per vertex: a software rasterizer pays for every fragment, and
// the tile mesh is tessellated enough in its bevels for smooth shading. What is
// the same over a whole draw (the mesh's colours) is a uniform, and the tint's
// colour rides with the light: such a rasterizer also sets up every
// interpolated input of every triangle, and that is most of a heavy frame.
const char* kMeshVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform int uUnlit;
out vec2 vUv;
out float vLocalZ;
out vec3 vLit;
out float vSpecular;  // the highlight's strength, in the light's colour
out float vAlpha;
// x to the 40th by squaring: a software driver's pow is an exp2 of a log2, dearer by far.
float Pow40(float x) {
  float x2 = x * x;
  float x5 = x2 * x2 * x;
  float x10 = x5 * x5;
  float x20 = x10 * x10;
  return x20 * x20;
}
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  vec3 light = vec3(1.0);
  vSpecular = 0.0;
  if (uUnlit == 0) {
    vec3 n = normalize(mat3(iModel) * aNormal);
    vec3 v = normalize(uEye - world.xyz);
    if (dot(n, v) < 0.0) n = -n;  // two-sided: plates and quads seen from behind
    vec3 l = -normalize(uLightDir);
    float diffuse = max(dot(n, l), 0.0);
    light = uAmbient + uLightColor * diffuse;
    vSpecular = Pow40(max(dot(n, normalize(l + v)), 0.0)) * 0.25;
  }
  vLit = iTint.rgb * light;
  vAlpha = iTint.a;
  vUv = aUv;
  vLocalZ = aPos.z;
  gl_Position = uViewProj * world;
})";

// uColor and uLowerColor: the mesh's colours, each times the material's.
const char* kMeshFs = R"(in vec2 vUv;
in float vLocalZ;
in vec3 vLit;
in float vSpecular;
in float vAlpha;
uniform sampler2D uTex;
uniform vec3 uLightColor;
uniform vec4 uColor;
uniform vec4 uLowerColor;
uniform float uSplitZ;
out vec4 fragColor;
void main() {
  vec4 tone = vLocalZ < uSplitZ ? uLowerColor : uColor;
  vec4 base = texture(uTex, vUv) * tone;
  fragColor = vec4(base.rgb * vLit + uLightColor * vSpecular, base.a * vAlpha);
})";

// Camera-facing particles and the UI (whose 2D positions read z = 0) share one
// program: a software driver keeps a compiled copy of every program and state.
const char* kSpriteVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec2 uUvScale;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv * uUvScale;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
})";

const char* kTexturedFs = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; })";

unsigned Compile(GLenum type, const char* source, std::string& error) {
  const unsigned shader = glCreateShader(type);
  const char* parts[] = {kShaderHeader, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

unsigned Link(const char* vs, const char* fs, std::string& error) {
  const unsigned v = Compile(GL_VERTEX_SHADER, vs, error);
  const unsigned f = v ? Compile(GL_FRAGMENT_SHADER, fs, error) : 0;
  if (!f) return 0;
  const unsigned program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  // Detached, the compiled shaders and their IR are freed now, not with the program.
  glDetachShader(program, v);
  glDetachShader(program, f);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shaders do not link: ") + log;
    return 0;
  }
  return program;
}

void SetSampling(bool mipmaps) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A picture and `levels` levels of its mip chain (at most down to 1 x 1), made
// here rather than by the driver (a software driver compiles blit shaders for
// that), leaving out the first levels that the drawn size never samples. The
// storage of the levels is made at once: level by level, a driver first gives
// the top level storage of its own, then copies it into the chain's and keeps
// both until the picture is next drawn.
unsigned UploadMipmapped(Picture picture, int dropLevels, int levels, std::size_t* bytes = nullptr) {
  for (int i = 0; i < dropLevels && (picture.width > 1 || picture.height > 1); ++i) picture = HalfSize(picture);
  levels = std::clamp(levels, 1, MipLevelCount(picture.width, picture.height));
  unsigned id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, picture.width, picture.height);
  if (bytes) *bytes = 0;
  for (int level = 0; level < levels; ++level) {
    if (level > 0) picture = HalfSize(picture);
    if (bytes) *bytes += picture.rgba.size();
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
  }
  SetSampling(true);
  return id;
}

// Levels `keep` of a texture that holds `held` of the mip chain of a width x
// height picture, copied on the GPU into a new texture of just those levels.
// A picture that settled smaller is then not decoded and halved again, which
// for a board's faces took a frame of several times the usual length. 0 when
// the driver cannot read the texture through a framebuffer.
unsigned CopyLevels(unsigned from, MipRange held, MipRange keep, int width, int height, std::size_t& bytes) {
  const auto side = [](int whole, int level) { return std::max(1, whole >> level); };
  GLint readBefore = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBefore);
  unsigned fbo = 0, id = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexStorage2D(GL_TEXTURE_2D, keep.count, GL_RGBA8, side(width, keep.first), side(height, keep.first));
  bytes = 0;
  for (int level = 0; level < keep.count; ++level) {
    const int w = side(width, keep.first + level), h = side(height, keep.first + level);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from, keep.first + level - held.first);
    if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glDeleteTextures(1, &id);
      id = 0;
      break;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, 0, 0, w, h);
    bytes += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<unsigned>(readBefore));
  glDeleteFramebuffers(1, &fbo);
  if (id) SetSampling(true);
  return id;
}

// The soft dot that particles use when their template names no texture.
Picture SoftDot() {
  Picture dot;
  dot.width = dot.height = 64;
  dot.rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float d = glm::length(vec2(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f)) / 32.0f;
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      std::uint8_t* p = &dot.rgba[static_cast<std::size_t>((y * 64 + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(a * a * 255.0f);
    }
  return dot;
}

int SortingLayer(const std::string& name) {
  if (name == "Background") return -1;
  if (name == "Galaxy") return 1;
  if (name == "Foreground") return 2;
  return 0;
}

// Frames gathered after a scene load before what it did not draw is freed.
constexpr int kFramesBeforeSweep = 30;
// Drawn size of pictures kept whole (particles: small files, sizes that vary as they fly).
constexpr float kWholePicture = std::numeric_limits<float>::max();
// Smallest drawn size of pictures that a view may show at any smaller size
// (meshes seen from afar or at a slant, particles): their levels go down to 1 x 1.
constexpr float kAnySmallerSize = 0.0f;

// Opaque runs are drawn in the order of their keys: by mesh first, in the order of BuildMeshes.
std::uint64_t Key(int mesh, const core::Material* material) {
  return (static_cast<std::uint64_t>(mesh) << 56) ^ reinterpret_cast<std::uintptr_t>(material);
}

}  // namespace

bool ReachesRegion(glm::vec4 clip, float radius, glm::vec4 viewport, glm::ivec4 region) {
  // Off the view's axis a sphere's picture stretches (by 1/cos of the angle, and
  // more near the eye); half as much again covers any view this game has.
  constexpr float kMargin = 1.5f;
  if (clip.w <= 0 || !(radius < std::numeric_limits<float>::max())) return true;  // no bound
  const float x = viewport.x + (clip.x / clip.w * 0.5f + 0.5f) * viewport.z;
  const float y = viewport.y + (clip.y / clip.w * 0.5f + 0.5f) * viewport.w;
  const float r = radius * kMargin + 1.0f;  // and a pixel for the edge's filtering
  return x + r >= static_cast<float>(region.x) && x - r <= static_cast<float>(region.x + region.z) &&
         y + r >= static_cast<float>(region.y) && y - r <= static_cast<float>(region.y + region.w);
}

bool BoxReachesRegion(glm::vec2 low, glm::vec2 high, glm::ivec4 region) {
  // Pixel centres lie half a pixel inside the region's edges.
  return high.x > static_cast<float>(region.x) && high.y > static_cast<float>(region.y) &&
         low.x < static_cast<float>(region.x + region.z) && low.y < static_cast<float>(region.y + region.w);
}

int MipLevelCount(int width, int height) {
  int levels = 1;
  for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
  return levels;
}

int LevelsToDrop(int width, int height, float drawnPixels) {
  // A level is never sampled when the next one is nearer the drawn size in
  // log2 terms, that is when its side exceeds the drawn size by more than sqrt 2.
  constexpr float kSqrt2 = 1.41421356f;
  int levels = 0;
  for (int side = std::max(width, height); side > 1 && static_cast<float>(side) > drawnPixels * kSqrt2; side /= 2) ++levels;
  return levels;
}

MipRange LevelsToKeep(int width, int height, float largestPixels, float smallestPixels) {
  const int first = LevelsToDrop(width, height, largestPixels);
  const int last = std::max(first, LevelsToDrop(width, height, smallestPixels));
  return {first, last - first + 1};
}

SliceAxis SliceParts(float drawnWhole, float lowEdge, float highEdge, float pictureWhole, float scale) {
  const float fit = std::min(1.0f, drawnWhole / std::max((lowEdge + highEdge) * scale, 1e-3f));
  return {{lowEdge * scale * fit, drawnWhole - (lowEdge + highEdge) * scale * fit, highEdge * scale * fit},
          {lowEdge, pictureWhole - lowEdge - highEdge, highEdge}};
}

UiDensity UiPictureDensity(vec2 size, vec4 border, vec4 rect, float scale) {
  if (border == vec4(0.0f)) {
    const float least = std::min(rect.z / size.x, rect.w / size.y);
    return {least, least};
  }
  const SliceAxis columns = SliceParts(rect.z, border.x, border.z, size.x, scale);
  const SliceAxis rows = SliceParts(rect.w, border.y, border.w, size.y, scale);
  const auto density = [](const SliceAxis& axis, int i) {
    return axis.drawn[i] > 0 && axis.picture[i] > 0 ? axis.drawn[i] / axis.picture[i] : -1.0f;
  };
  UiDensity drawn{0.0f, std::numeric_limits<float>::max()};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const float column = density(columns, i), row = density(rows, j);
      if (column < 0 || row < 0) continue;  // a part not drawn
      drawn.largest = std::max(drawn.largest, std::min(column, row));
      drawn.smallest = std::min(drawn.smallest, std::min(column, row));
    }
  if (drawn.largest <= 0) return {0.0f, 0.0f};
  return drawn;
}

std::size_t InstancesBeforeHandOver(std::size_t trianglesSince, std::size_t trianglesEach, std::size_t count) {
  if (trianglesEach == 0 || trianglesSince + count * trianglesEach <= kTrianglesPerHandOver) return count;
  const std::size_t room = trianglesSince < kTrianglesPerHandOver ? (kTrianglesPerHandOver - trianglesSince) / trianglesEach : 0;
  return std::clamp<std::size_t>(room, 1, count);
}

Picture HalfSize(const Picture& picture) {
  Picture half;
  half.width = std::max(1, picture.width / 2);
  half.height = std::max(1, picture.height / 2);
  half.rgba.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) * 4);
  // Row by row through pointers: a level start halves dozens of faces, and
  // indexing each byte from (x, y, c) cost more than the sums. Only a side of 1
  // reads a pixel twice.
  const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
  const int lastX = picture.width - 1, lastY = picture.height - 1;
  std::uint8_t* out = half.rgba.data();
  for (int y = 0; y < half.height; ++y) {
    const std::uint8_t* top = picture.rgba.data() + static_cast<std::size_t>(std::min(2 * y, lastY)) * stride;
    const std::uint8_t* bottom = picture.rgba.data() + static_cast<std::size_t>(std::min(2 * y + 1, lastY)) * stride;
    for (int x = 0; x < half.width; ++x, out += 4) {
      const std::size_t left = static_cast<std::size_t>(std::min(2 * x, lastX)) * 4;
      const std::size_t right = static_cast<std::size_t>(std::min(2 * x + 1, lastX)) * 4;
      for (std::size_t c = 0; c < 4; ++c) {
        const unsigned sum = unsigned{top[left + c]} + top[right + c] + bottom[left + c] + bottom[right + c];
        out[c] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  return half;
}

Renderer::~Renderer() {
  for (auto& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (auto& [path, t] : textures_) glDeleteTextures(1, &t.id);
  if (white_) glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleVbo_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &uiVbo_);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(spriteProgram_);
  if (sceneFbo_) {
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteRenderbuffers(2, sceneBuffers_);
  }
}

void Renderer::Init(int samples) {
  samples_ = samples;
  // One level: a software driver then shades untextured draws (the tile
  // bodies, most of the pixels) without choosing a mip level. A 2 x 2 with its
  // mip would share the pictures' shader variants (two compiles less) but
  // costs the 260-tile level some 3 % of its frame time.
  const std::uint32_t whitePixel = 0xFFFFFFFFu;
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &whitePixel);
  SetSampling(true);
  glGenBuffers(1, &instanceVbo_);
  auto makeDynamic = [](unsigned& vao, unsigned& vbo, bool threeD) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = threeD ? sizeof(ParticleVertex) : sizeof(UiVertex);
    const int posSize = threeD ? 3 : 2;
    const std::size_t uvOffset = threeD ? offsetof(ParticleVertex, uv) : offsetof(UiVertex, uv);
    const std::size_t colorOffset = threeD ? offsetof(ParticleVertex, color) : offsetof(UiVertex, color);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, posSize, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(uvOffset));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(colorOffset));
    glBindVertexArray(0);
  };
  makeDynamic(particleVao_, particleVbo_, true);
  makeDynamic(uiVao_, uiVbo_, false);
}

bool Renderer::EnsureMeshes() {
  if (meshesTried_) return !meshes_.empty();
  meshesTried_ = true;
  for (const MeshData& data : BuildMeshes()) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4), data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int c = 0; c < 5; ++c) {  // the model matrix's four columns, then the tint
      glEnableVertexAttribArray(4 + c);
      glVertexAttribDivisor(4 + c, 1);
    }
    m.indexCount = static_cast<int>(data.indices.size());
    m.color = data.color;
    m.splitZ = std::max(data.splitZ, -std::numeric_limits<float>::max());  // GLSL has no infinity
    m.lowerColor = data.lowerColor;
    glm::vec3 low(0.0f), high(0.0f);
    for (const Vertex& v : data.vertices) {
      low = glm::min(low, v.position);
      high = glm::max(high, v.position);
    }
    const glm::vec3 extent = high - low;
    meshSizes_.push_back(std::max({extent.x, extent.y, extent.z}));
    float radius = 0;
    for (const Vertex& v : data.vertices) radius = std::max(radius, glm::length(v.position));
    meshRadii_.push_back(radius);
    meshIndex_[data.name] = static_cast<int>(meshes_.size());
    meshes_.push_back(m);
  }
  glBindVertexArray(0);
  return true;
}

bool Renderer::EnsureMeshProgram() {
  if (meshProgramTried_) return meshProgram_ != 0;
  meshProgramTried_ = true;
  std::string error;
  if (!(meshProgram_ = Link(kMeshVs, kMeshFs, error))) {
    host_.Log("renderer: " + error + "; meshes are not drawn");
    return false;
  }
  // Uniform locations are fixed once a program is linked.
  const auto at = [this](const char* name) { return glGetUniformLocation(meshProgram_, name); };
  meshUniforms_ = {at("uColor"), at("uUnlit"), at("uViewProj"), at("uLightDir"), at("uLightColor"), at("uAmbient"), at("uEye"), at("uTex"),
                   at("uSplitZ"), at("uLowerColor")};
  return true;
}

bool Renderer::EnsureSpriteProgram() {
  if (spriteProgramTried_) return spriteProgram_ != 0;
  spriteProgramTried_ = true;
  std::string error;
  if (!(spriteProgram_ = Link(kSpriteVs, kTexturedFs, error))) {
    host_.Log("renderer: " + error + "; particles and the UI are not drawn");
    return false;
  }
  spriteUniforms_ = {glGetUniformLocation(spriteProgram_, "uViewProj"), glGetUniformLocation(spriteProgram_, "uTex"),
                     glGetUniformLocation(spriteProgram_, "uUvScale")};
  return true;
}

int Renderer::MeshIndex(const std::string& name) {
  EnsureMeshes();
  if (auto it = meshIndex_.find(name); it != meshIndex_.end()) return it->second;
  if (!warned_[name]) {
    warned_[name] = true;
    host_.Log("renderer: no mesh named '" + name + "'; drawing a block");
  }
  return meshIndex_.at("block");
}

const Renderer::TextureInfo& Renderer::Texture(const std::string& path, float drawnPixels, float smallestPixels) {
  auto it = textures_.find(path);
  if (it != textures_.end()) {
    TextureInfo& info = it->second;
    info.usedSinceLoad = true;
    info.gathered = gathers_;
    info.drawnMax = std::max(info.drawnMax, drawnPixels);
    info.drawnMin = std::min(info.drawnMin, smallestPixels);
    // Drawn larger than its finest level, or smaller than its coarsest: load it
    // again with the levels that size needs, and when smaller with all the coarser
    // ones, so that a picture that shrinks as it moves is loaded once.
    const MipRange needed = LevelsToKeep(info.width, info.height, drawnPixels, smallestPixels);
    if (info.reloadable && !info.levels.Covers(needed)) {
      const bool coarser = needed.last() > info.levels.last();
      TextureInfo again = info;
      if (LoadTexture(path, info.drawnMax, coarser ? kAnySmallerSize : info.drawnMin, again)) {
        glDeleteTextures(1, &info.id);
        again.drawnMin = info.drawnMin;
        info = again;
      } else {
        info.reloadable = false;  // never try again
      }
    }
    return info;
  }
  TextureInfo info{white_, 1, 1, {0, 1}, false};
  if (path.empty()) {
    // Made when first drawn, as pictures are loaded, and kept (it is no file).
    info = {0, 64, 64, {0, MipLevelCount(64, 64)}, false};
    info.drawnMax = kWholePicture;
    info.id = UploadMipmapped(SoftDot(), 0, info.levels.count, &info.bytes);
  } else {
    LoadTexture(path, drawnPixels, smallestPixels, info);
  }
  info.gathered = gathers_;
  return textures_[path] = info;
}

void Renderer::DecodeAhead() {
  std::vector<std::string> missing;
  const core::Material* last = nullptr;
  const auto note = [&](const DrawItem& item) {
    if (item.material == last) return;  // a run of one material
    last = item.material;
    if (!last || last->texture.empty() || textures_.count(last->texture)) return;
    if (std::find(missing.begin(), missing.end(), last->texture) == missing.end()) missing.push_back(last->texture);
  };
  for (const DrawItem& item : opaque_) note(item);
  for (const DrawItem& item : transparent_) note(item);
  if (missing.size() < 2) return;  // one is decoded where it is drawn
  std::vector<DecodedPicture> decoded = DecodePictures(host_, missing, DecodeThreads());
  for (std::size_t i = 0; i < missing.size(); ++i) decodedAhead_[missing[i]] = std::move(decoded[i]);
}

bool Renderer::LoadTexture(const std::string& path, float drawnPixels, float smallestPixels, TextureInfo& info) {
  Picture picture;
  std::string error;
  bool decoded = false;
  if (auto ahead = decodedAhead_.find(path); ahead != decodedAhead_.end()) {
    decoded = ahead->second.ok;
    picture = std::move(ahead->second.picture);
    error = std::move(ahead->second.error);
    decodedAhead_.erase(ahead);
  } else {
    decoded = host_.LoadPicture(path, picture, error);
  }
  if (!decoded || picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4) {
    host_.Log("renderer: cannot load texture " + path + (error.empty() ? "" : ": " + error));
    return false;
  }
  info = {0, picture.width, picture.height, LevelsToKeep(picture.width, picture.height, drawnPixels, smallestPixels), true};
  info.drawnMax = drawnPixels;
  info.drawnMin = smallestPixels;
  info.id = UploadMipmapped(std::move(picture), info.levels.first, info.levels.count, &info.bytes);
  return true;
}

void Renderer::SweepAfterLoad(long sceneLoads) {
  if (sceneLoads != seenSceneLoads_) {
    seenSceneLoads_ = sceneLoads;
    for (auto& [path, info] : textures_) info.usedSinceLoad = path.empty();
    // The new scene's first frames draw what it shows: its menus, its board.
    framesToSweep_ = kFramesBeforeSweep;
    return;
  }
  if (framesToSweep_ <= 0 || --framesToSweep_ > 0) return;
  std::size_t freed = 0, keptBytes = 0;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.usedSinceLoad || it->second.id == white_) {
      keptBytes += it->second.bytes;
      it->second.drawnMax = 0;
      it->second.drawnMin = kWholePicture;
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.id);
    it = textures_.erase(it);
    ++freed;
  }
  if (logSweeps_)
    host_.Log("renderer: after the scene load, " + std::to_string(textures_.size()) + " pictures on the GPU (" +
              std::to_string(keptBytes / 1024) + " KB with their mip levels), " + std::to_string(freed) + " freed");
  // With the textures go the start-up's passing allocations (shader compiles, decoding).
  host_.ReturnFreedMemory();
  settlePending_ = true;
}

void Renderer::SettleTextureSizes() {
  settlePending_ = false;
  std::size_t resized = 0, before = 0, after = 0;
  for (auto& [path, info] : textures_) {
    // Never drawn since the sweep, or kept whole (particles): left as they are.
    if (info.id == white_ || !info.reloadable || info.drawnMax <= 0 || info.drawnMax >= kWholePicture) continue;
    const MipRange settled = LevelsToKeep(info.width, info.height, info.drawnMax, info.drawnMin);
    if (settled.Covers(info.levels)) continue;  // none to leave out
    TextureInfo coarser = info;
    coarser.levels = settled;
    // Settled within what it holds (each frame's draw loaded what it needed):
    // copied. Else, or where the copy is refused, loaded again.
    coarser.id = info.levels.Covers(settled) ? CopyLevels(info.id, info.levels, settled, info.width, info.height, coarser.bytes) : 0;
    if (!coarser.id && !LoadTexture(path, info.drawnMax, info.drawnMin, coarser)) continue;
    before += info.bytes;
    after += coarser.bytes;
    glDeleteTextures(1, &info.id);
    info = coarser;
    ++resized;
  }
  if (resized == 0) return;
  // A driver lets the replaced pictures go only once a frame is drawn without
  // them: the scene is drawn again now, the same picture, not when it next moves.
  lastSceneHash_ = 0;
  lastHash_ = 0;
  if (logSweeps_)
    host_.Log("renderer: " + std::to_string(resized) + " pictures made again at the size they settled at (" +
              std::to_string(before / 1024) + " KB -> " + std::to_string(after / 1024) + " KB)");
  host_.ReturnFreedMemory();
}

void Renderer::Hash(const void* data, std::size_t bytes) {
  // 64-bit multiply-xorshift over 8-byte words; plenty for change detection.
  const auto* p = static_cast<const unsigned char*>(data);
  std::uint64_t h = hash_;
  std::size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  for (; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  hash_ = h;
}

bool Renderer::Gather(const core::Engine& engine, vec2 screen) {
  SweepAfterLoad(engine.sceneLoads());
  hash_ = 0xcbf29ce484222325ull;
  Hash(&screen, sizeof screen);
  cameras_.clear();
  particleSystems_.clear();
  lightDir_ = glm::normalize(vec3(0.3f, -0.5f, 0.8f));
  lightColor_ = vec3(0.85f);
  ambient_ = vec3(0.4f);
  renderers_.clear();
  engine.ForEachObject([&](core::GameObject& objectRef) {
    core::GameObject* object = &objectRef;
    for (const auto& component : object->components()) {
      if (const auto* mesh = dynamic_cast<const core::MeshRenderer*>(component.get())) {
        if (mesh->enabled && mesh->live()) renderers_.push_back({mesh, object, MeshIndex(mesh->mesh.empty() ? "block" : mesh->mesh)});
      } else if (const auto* camera = dynamic_cast<const core::Camera*>(component.get())) {
        if (camera->live()) cameras_.push_back(camera);
      } else if (const auto* light = dynamic_cast<const core::DirectionalLight*>(component.get())) {
        if (light->live()) {
          lightDir_ = light->transform().forward();
          lightColor_ = light->color * light->intensity;
          ambient_ = light->ambient;
        }
      } else if (const auto* particles = dynamic_cast<const core::ParticleSystem*>(component.get())) {
        if (particles->live()) particleSystems_.push_back(particles);
      }
    }
  });
  Hash(&lightDir_, sizeof lightDir_);
  Hash(&lightColor_, sizeof lightColor_);
  Hash(&ambient_, sizeof ambient_);
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const core::Camera* a, const core::Camera* b) { return a->depth < b->depth; });
  // What decides the 3D frame, read cheaply: local transforms up the parent chain
  // instead of world matrices, which are built only when the frame is drawn.
  for (const core::Camera* camera : cameras_) {
    const vec4 rect = camera->PixelRect(screen);
    const float lens[5] = {camera->fieldOfView, camera->nearClip, camera->farClip, camera->lensShift.x, camera->lensShift.y};
    Hash(&rect, sizeof rect);
    Hash(lens, sizeof lens);
    Hash(&camera->clearColor, sizeof camera->clearColor);
    Hash(&camera->cullingMask, sizeof camera->cullingMask);
    HashTransforms(&camera->gameObject());
  }
  for (const MeshEntry& entry : renderers_) {
    const core::Material* material = entry.renderer->materials.empty() ? nullptr : entry.renderer->materials.front();
    const std::uint64_t key = Key(entry.mesh, material);
    Hash(&key, sizeof key);
    Hash(&entry.renderer->layer, sizeof entry.renderer->layer);
    if (material) Hash(&material->color, sizeof material->color);
    Hash(&entry.renderer->tint, sizeof entry.renderer->tint);
    HashTransforms(entry.object);
  }
  for (const core::ParticleSystem* system : particleSystems_)
    for (const auto& p : system->particles()) {
      Hash(&p.position, sizeof p.position);
      Hash(&p.age, sizeof p.age);
    }
  sceneHash_ = hash_;
  if (settlePending_ && sceneHash_ == lastSceneHash_) SettleTextureSizes();
  GatherUi(engine, screen);
  return hash_ != lastHash_;
}

void Renderer::HashTransforms(const core::GameObject* object) {
  for (; object; object = object->parent()) {
    const core::Transform& t = object->transform();
    const vec3 p = t.localPosition(), s = t.localScale();
    const glm::quat q = t.localRotation();
    const float trs[10] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z};
    Hash(trs, sizeof trs);
  }
}

void Renderer::BuildPasses(vec2 screen) {
  opaque_.clear();
  transparent_.clear();
  particleVerts_.clear();
  particleRuns_.clear();
  passes_.clear();
  for (const core::Camera* camera : cameras_) GatherPass(*camera, screen);
}

void Renderer::GatherPass(const core::Camera& camera, vec2 screen) {
  CameraPass pass;
  pass.pixelRect = camera.PixelRect(screen);
  pass.clearColor = camera.clearColor;
  pass.clearColorBuffer = camera.clearColorBuffer;
  const mat4 view = camera.ViewMatrix();
  const mat4 projection = camera.ProjectionMatrix(screen);
  pass.viewProj = projection * view;
  // Pixels per world unit at unit distance, across the viewport's height.
  const float focal = projection[1][1] * pass.pixelRect.w * 0.5f;
  pass.eye = camera.transform().position();
  const vec3 forward = camera.transform().forward();

  pass.opaqueFirst = opaque_.size();
  pass.transparentFirst = transparent_.size();
  for (const MeshEntry& entry : renderers_) {
    const core::MeshRenderer* renderer = entry.renderer;
    if (!(renderer->layer & camera.cullingMask)) continue;
    const core::Material* material = renderer->materials.empty() ? nullptr : renderer->materials.front();
    const int mesh = entry.mesh;
    const mat4 model = entry.object->transform().localToWorld();
    const float depth = glm::dot(vec3(model[3]) - pass.eye, forward);
    // An upper bound of its size on screen: its largest extent, facing the camera at its depth.
    const float scale = std::max({glm::length(vec3(model[0])), glm::length(vec3(model[1])), glm::length(vec3(model[2]))});
    const float size = meshSizes_[static_cast<std::size_t>(mesh)] * scale;
    const float pixels = depth > camera.nearClip ? size * focal / depth : kWholePicture;
    const float reach = depth > camera.nearClip ? meshRadii_[static_cast<std::size_t>(mesh)] * scale * focal / depth : kWholePicture;
    DrawItem item{Key(mesh, material), mesh, material, model, renderer->tint, depth, pixels, reach};
    (material && material->transparent ? transparent_ : opaque_).push_back(item);
  }
  pass.opaqueCount = opaque_.size() - pass.opaqueFirst;
  pass.transparentCount = transparent_.size() - pass.transparentFirst;
  std::sort(opaque_.begin() + static_cast<std::ptrdiff_t>(pass.opaqueFirst), opaque_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.key != b.key ? a.key < b.key : a.depth < b.depth; });
  std::sort(transparent_.begin() + static_cast<std::ptrdiff_t>(pass.transparentFirst), transparent_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

  // Particles: camera-facing quads, grouped per system, ordered by layer and order.
  pass.particleFirst = particleRuns_.size();
  const vec3 right = vec3(view[0][0], view[1][0], view[2][0]);
  const vec3 up = vec3(view[0][1], view[1][1], view[2][1]);
  for (const core::ParticleSystem* system : particleSystems_) {
    if (system->particles().empty()) continue;
    ParticleRun run{SortingLayer(system->sortingLayerName), system->sortingOrder, system->additive,
                    Texture(system->texture, kWholePicture, kAnySmallerSize).id, particleVerts_.size(), 0};
    for (const auto& p : system->particles()) {
      const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
      const vec4 color = glm::mix(system->startColor, system->endColor, t);
      const float h = system->SizeOf(p) * 0.5f;
      const vec3 r = right * h, u = up * h;
      const ParticleVertex quad[6] = {{p.position - r - u, {0, 1}, color}, {p.position + r - u, {1, 1}, color},
                                      {p.position + r + u, {1, 0}, color}, {p.position - r - u, {0, 1}, color},
                                      {p.position + r + u, {1, 0}, color}, {p.position - r + u, {0, 0}, color}};
      particleVerts_.insert(particleVerts_.end(), quad, quad + 6);
    }
    run.count = particleVerts_.size() - run.first;
    particleRuns_.push_back(run);
  }
  pass.particleCount = particleRuns_.size() - pass.particleFirst;
  std::stable_sort(particleRuns_.begin() + static_cast<std::ptrdiff_t>(pass.particleFirst), particleRuns_.end(),
                   [](const ParticleRun& a, const ParticleRun& b) { return a.layer != b.layer ? a.layer < b.layer : a.order < b.order; });
  passes_.push_back(pass);
}

void Renderer::GatherUi(const core::Engine& engine, vec2 screen) {
  ++gathers_;
  uiVerts_.clear();
  uiRuns_.clear();
  canvases_.assign(engine.canvases().begin(), engine.canvases().end());
  std::stable_sort(canvases_.begin(), canvases_.end(), [](const core::Canvas* a, const core::Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (const core::Canvas* canvas : canvases_)
    if (canvas->gameObject().activeInHierarchy() && !canvas->gameObject().destroyed()) GatherCanvas(*canvas);

  // Adverts, drawn over everything like an SDK's own views: whatever the
  // service lists; art that is not registered shows as its plain colour and label.
  shownAdvertPictures_.clear();
  if (const core::AdService* ads = engine.adverts()) {
    for (const core::AdDrawItem& item : ads->DrawList(screen)) {
      if (!item.sprite.empty() && engine.resources().HasSprite(item.sprite)) {
        const core::Sprite* sprite = engine.resources().FindSprite(item.sprite);
        UiSprite(sprite, item.rect, vec4(1.0f), false, 1);
        shownAdvertPictures_.push_back(sprite->texture);
        continue;
      }
      UiSprite(nullptr, item.rect, item.colour, false, 1);
      if (!item.label.empty()) UiLabel(item.label, item.rect, item.labelSize, vec4(1.0f), static_cast<int>(core::TextAlign::Center), true);
    }
  }
  Hash(uiVerts_.data(), uiVerts_.size() * sizeof(UiVertex));
  for (const UiRun& run : uiRuns_) Hash(&run.texture, sizeof run.texture);
  FreeAdvertPicturesGone();
}

void Renderer::FreeAdvertPicturesGone() {
  // A rotating banner or a closed full-screen advert would otherwise keep its
  // pictures until the next scene load. Not one that the UI still draws.
  for (const std::string& path : advertPictures_) {
    if (std::find(shownAdvertPictures_.begin(), shownAdvertPictures_.end(), path) != shownAdvertPictures_.end()) continue;
    const auto it = textures_.find(path);
    if (it == textures_.end() || it->second.id == white_ || it->second.gathered == gathers_) continue;
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
    if (logSweeps_) host_.Log("renderer: " + path + ", no longer shown by the adverts, freed");
  }
  advertPictures_.swap(shownAdvertPictures_);
}

namespace {
void CollectUi(core::GameObject& node, std::vector<core::GameObject*>& out) {
  if (node.destroyed() || !node.activeSelf()) return;
  out.push_back(&node);
  for (core::GameObject* child : node.children()) CollectUi(*child, out);
}
}  // namespace

void Renderer::GatherCanvas(const core::Canvas& canvas) {
  uiOrder_.clear();
  CollectUi(canvas.gameObject(), uiOrder_);
  const float scale = canvas.scaleFactor();
  for (core::GameObject* object : uiOrder_) {
    const auto* rect = object->GetComponent<core::UiRect>();
    if (!rect) continue;
    const vec4 r = rect->ScreenRect();
    if (const auto* image = object->GetComponent<core::UiImage>()) {
      const auto* button = object->GetComponent<core::UiButton>();
      const core::Sprite* sprite = image->sprite;
      vec4 color = image->color;
      if (button && button->pressed() && button->pressedSprite) sprite = button->pressedSprite;
      else if (button && button->pressed()) color *= vec4(0.8f, 0.8f, 0.8f, 1.0f);
      if (button && !button->interactable) color *= vec4(0.6f, 0.6f, 0.6f, 0.7f);
      UiSprite(sprite, r, color, image->sliced, scale);
    }
    if (const auto* text = object->GetComponent<core::UiText>())
      if (!text->text.empty())
        UiLabel(text->text, r, text->fontSize * scale, text->color, static_cast<int>(text->align), text->bold);
  }
}

std::array<Renderer::UiVertex, 6> Renderer::QuadVertices(vec4 rect, vec4 uv, vec4 color) {
  const vec2 a{rect.x, rect.y}, b{rect.x + rect.z, rect.y + rect.w};
  // Texture rows run top down; screen y runs up.
  return {{{{a.x, a.y}, {uv.x, uv.w}, color}, {{b.x, a.y}, {uv.z, uv.w}, color}, {{b.x, b.y}, {uv.z, uv.y}, color},
           {{a.x, a.y}, {uv.x, uv.w}, color}, {{b.x, b.y}, {uv.z, uv.y}, color}, {{a.x, b.y}, {uv.x, uv.y}, color}}};
}

void Renderer::UiQuad(unsigned texture, vec4 rect, vec4 uv, vec4 color) {
  if (uiRuns_.empty() || uiRuns_.back().texture != texture) uiRuns_.push_back({texture, uiVerts_.size(), 0});
  const std::array<UiVertex, 6> quad = QuadVertices(rect, uv, color);
  uiVerts_.insert(uiVerts_.end(), quad.begin(), quad.end());
  uiRuns_.back().count += 6;
}

void Renderer::UiSprite(const core::Sprite* sprite, vec4 rect, vec4 color, bool sliced, float scale) {
  // Nothing to see. Above all its picture is not loaded at no size at all, to be
  // decoded again a frame later (a panel's first frame, before its layout).
  if (rect.z <= 0 || rect.w <= 0) return;
  if (!sprite || sprite->texture.empty()) {
    UiQuad(white_, rect, {0, 0, 1, 1}, color * (sprite ? sprite->color : vec4(1.0f)));
    return;
  }
  color *= sprite->color;
  const vec4 border = sprite->border;
  const bool nine = sliced && border != vec4(0.0f);
  // The sizes it is drawn at, by the sprite's natural size (that of its picture);
  // without one, kept whole.
  float drawn = kWholePicture, smallest = kAnySmallerSize;
  if (sprite->size.x > 0 && sprite->size.y > 0) {
    const UiDensity density = UiPictureDensity(sprite->size, nine ? border : vec4(0.0f), rect, scale);
    const float longer = std::max(sprite->size.x, sprite->size.y);
    drawn = density.largest * longer;
    smallest = density.smallest * longer;
  }
  const TextureInfo& t = Texture(sprite->texture, drawn, smallest);
  if (!nine) {
    UiQuad(t.id, rect, {0, 0, 1, 1}, color);
    return;
  }
  // Nine-slice: corners keep their size (times the canvas scale), edges and centre stretch.
  const float tw = static_cast<float>(t.width), th = static_cast<float>(t.height);
  const SliceAxis columns = SliceParts(rect.z, border.x, border.z, tw, scale);
  const SliceAxis rows = SliceParts(rect.w, border.y, border.w, th, scale);
  const float xs[4] = {rect.x, rect.x + columns.drawn[0], rect.x + rect.z - columns.drawn[2], rect.x + rect.z};
  const float ys[4] = {rect.y, rect.y + rows.drawn[0], rect.y + rect.w - rows.drawn[2], rect.y + rect.w};
  const float us[4] = {0, border.x / tw, 1 - border.z / tw, 1};
  const float vs[4] = {1, 1 - border.y / th, border.w / th, 0};  // bottom to top
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      UiQuad(t.id, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j + 1], us[i + 1], vs[j]}, color);
    }
}

void Renderer::UiLabel(const std::string& text, vec4 rect, float size, vec4 color, int align, bool bold) {
  if (!atlas_.Ready()) return;
  const float k = size / static_cast<float>(TextAtlas::kPixelSize);
  const float lineH = atlas_.lineHeight() * k;
  int lines = 1;
  for (char c : text) lines += c == '\n';
  float top = rect.y + rect.w * 0.5f + lineH * static_cast<float>(lines) * 0.5f;
  std::size_t i = 0;
  while (i <= text.size()) {
    const std::size_t end = std::min(text.find('\n', i), text.size());
    float width = 0;
    for (std::size_t j = i; j < end;)
      if (const Glyph* g = atlas_.Get(NextCodepoint(text, j), bold)) width += g->advance * k;
    float x = rect.x;
    if (align == static_cast<int>(core::TextAlign::Center)) x += (rect.z - width) * 0.5f;
    else if (align == static_cast<int>(core::TextAlign::Right)) x += rect.z - width;
    for (std::size_t j = i; j < end;) {
      const Glyph* g = atlas_.Get(NextCodepoint(text, j), bold);
      if (!g) continue;
      if (g->size.x > 0) {
        const float gy = top - (g->yOffset + g->size.y) * k;
        UiQuad(atlas_.texture(), {std::round(x), gy, g->size.x * k, g->size.y * k}, {g->uvMin.x, g->uvMin.y, g->uvMax.x, g->uvMax.y}, color);
      }
      x += g->advance * k;
    }
    top -= lineH;
    i = end + 1;
  }
}

void Renderer::DrawRun(const DrawItem* items, std::size_t count, std::size_t instanceOffset) {
  const GpuMesh& mesh = meshes_[static_cast<std::size_t>(items->mesh)];
  const core::Material* material = items->material;
  const vec4 color = material ? material->color : vec4(1.0f);
  float pixels = 0;
  for (std::size_t i = 0; i < count; ++i) pixels = std::max(pixels, items[i].pixels);
  const unsigned texture = material && !material->texture.empty() ? Texture(material->texture, pixels, kAnySmallerSize).id : white_;
  glUniform4fv(meshUniforms_.color, 1, glm::value_ptr(mesh.color * color));
  glUniform1i(meshUniforms_.unlit, material && material->unlit ? 1 : 0);
  glUniform1f(meshUniforms_.splitZ, mesh.splitZ);
  glUniform4fv(meshUniforms_.lowerColor, 1, glm::value_ptr(mesh.lowerColor * color));
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t triangles = mesh.indexCount / 3;
  for (std::size_t first = 0; first < count;) {
    const std::size_t n = InstancesBeforeHandOver(trianglesSinceHandOver_, triangles, count - first);
    // No base-instance in ES 3.0: point the instance attributes at this piece of the run.
    for (int c = 0; c < 5; ++c)
      glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>((instanceOffset + first) * sizeof(Instance) + static_cast<std::size_t>(c) * sizeof(vec4)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(n));
    first += n;
    trianglesSinceHandOver_ += n * triangles;
    if (first < count || trianglesSinceHandOver_ >= kTrianglesPerHandOver) {
      glFlush();
      trianglesSinceHandOver_ = 0;
    }
  }
  ++drawCalls_;
}

void Renderer::EnsureSceneBuffer(vec2 screen) {
  const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
  if (sceneFbo_ && w == sceneSize_.x && h == sceneSize_.y) return;
  if (!sceneFbo_) {
    glGenFramebuffers(1, &sceneFbo_);
    glGenRenderbuffers(2, sceneBuffers_);
  }
  sceneSize_ = {w, h};
  glBindRenderbuffer(GL_RENDERBUFFER, sceneBuffers_[0]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneBuffers_[1]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneBuffers_[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneBuffers_[1]);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  cacheValid_ = false;
}

void Renderer::Draw(vec2 screen) {
  lastHash_ = hash_;
  drawCalls_ = 0;
  const int sw = static_cast<int>(screen.x), sh = static_cast<int>(screen.y);
  const glm::ivec4 whole(0, 0, sw, sh);
  const bool sceneChanged = sceneHash_ != lastSceneHash_;
  if (sceneChanged) {
    lastSceneHash_ = sceneHash_;
    cacheValid_ = false;
    BuildPasses(screen);
    DecodeAhead();
  }
  // A multisampled 3D frame that holds still is kept offscreen, and UI-only
  // changes (the clock ticking) copy it instead of drawing it again. Single-
  // sampled, nothing is kept: such a change redraws the scene within its rectangle.
  bool drewScene = true;
  if (samples_ == 0 || sceneChanged || drawSceneEveryFrame_) {
    DrawScene(screen, whole);
  } else {
    EnsureSceneBuffer(screen);
    drewScene = !cacheValid_;
    if (!cacheValid_) {
      glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
      DrawScene(screen, whole);
      cacheValid_ = true;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  DrawUi(screen);
  decodedAhead_.clear();  // all taken, unless a run was not drawn
  if (drewScene) sceneFrameDrawCalls_ = drawCalls_;
  drawnUiVerts_ = uiVerts_;
  drawnUiRuns_ = uiRuns_;
}

void Renderer::EncloseQuad(const UiVertex* quad, vec2& low, vec2& high) {
  for (const UiVertex* v = quad; v < quad + 6; ++v) {
    low = glm::min(low, v->position);
    high = glm::max(high, v->position);
  }
}

std::optional<glm::ivec4> Renderer::UiDamage(vec2 screen) const {
  const int sw = static_cast<int>(screen.x), sh = static_cast<int>(screen.y);
  if (drawSceneEveryFrame_ || sceneHash_ != lastSceneHash_) return std::nullopt;
  if (samples_ > 0 && (!cacheValid_ || sceneSize_ != glm::ivec2(sw, sh))) return std::nullopt;
  // Same quads in the same runs: only their contents moved or changed (text, colours).
  if (uiVerts_.size() != drawnUiVerts_.size() || uiRuns_.size() != drawnUiRuns_.size()) return std::nullopt;
  for (std::size_t i = 0; i < uiRuns_.size(); ++i)
    if (uiRuns_[i].texture != drawnUiRuns_[i].texture || uiRuns_[i].first != drawnUiRuns_[i].first ||
        uiRuns_[i].count != drawnUiRuns_[i].count)
      return std::nullopt;
  vec2 low(screen), high(0.0f);
  for (std::size_t q = 0; q + 6 <= uiVerts_.size(); q += 6) {
    if (std::memcmp(&uiVerts_[q], &drawnUiVerts_[q], 6 * sizeof(UiVertex)) == 0) continue;
    EncloseQuad(&uiVerts_[q], low, high);
    EncloseQuad(&drawnUiVerts_[q], low, high);
  }
  if (low.x >= high.x || low.y >= high.y) return std::nullopt;
  // A pixel of margin for the edges that linear filtering reaches.
  const int x0 = std::max(0, static_cast<int>(std::floor(low.x)) - 1), y0 = std::max(0, static_cast<int>(std::floor(low.y)) - 1);
  const int x1 = std::min(sw, static_cast<int>(std::ceil(high.x)) + 1), y1 = std::min(sh, static_cast<int>(std::ceil(high.y)) + 1);
  if (x0 >= x1 || y0 >= y1) return std::nullopt;
  return glm::ivec4(x0, y0, x1 - x0, y1 - y0);
}

std::optional<glm::ivec4> Renderer::PassClip(const CameraPass& pass, glm::ivec4 clip) {
  const int x = static_cast<int>(pass.pixelRect.x), y = static_cast<int>(pass.pixelRect.y);
  const int w = static_cast<int>(pass.pixelRect.z), h = static_cast<int>(pass.pixelRect.w);
  const int sx = std::max(x, clip.x), sy = std::max(y, clip.y);
  const int sx1 = std::min(x + w, clip.x + clip.z), sy1 = std::min(y + h, clip.y + clip.w);
  if (w <= 0 || h <= 0 || sx >= sx1 || sy >= sy1) return std::nullopt;
  return glm::ivec4(sx, sy, sx1 - sx, sy1 - sy);
}

bool Renderer::Reaches(const CameraPass& pass, const DrawItem& item, glm::ivec4 clip) {
  return ReachesRegion(pass.viewProj * vec4(vec3(item.model[3]), 1.0f), item.reach, pass.pixelRect, clip);
}

std::optional<vec4> Renderer::SceneBackdrop(glm::ivec4 clip) const {
  vec4 color(0, 0, 0, 1);  // the frame's first clear
  for (const CameraPass& pass : passes_) {
    const std::optional<glm::ivec4> within = PassClip(pass, clip);
    if (!within) continue;
    if (pass.particleCount > 0) return std::nullopt;
    const auto reaches = [&](const DrawItem& item) { return Reaches(pass, item, clip); };
    const auto at = [](const std::vector<DrawItem>& items, std::size_t i) { return items.begin() + static_cast<std::ptrdiff_t>(i); };
    if (std::any_of(at(opaque_, pass.opaqueFirst), at(opaque_, pass.opaqueFirst + pass.opaqueCount), reaches) ||
        std::any_of(at(transparent_, pass.transparentFirst), at(transparent_, pass.transparentFirst + pass.transparentCount), reaches))
      return std::nullopt;
    if (pass.clearColorBuffer) {
      if (*within != clip) return std::nullopt;  // colours meet inside it
      color = pass.clearColor;
    }
  }
  // Painted under the UI's blending, only an opaque colour comes out as cleared.
  if (color.w != 1.0f) return std::nullopt;
  return color;
}

void Renderer::DrawRegion(vec2 screen, glm::ivec4 rect) {
  lastHash_ = hash_;
  drawCalls_ = 0;
  std::optional<vec4> backdrop;
  if (samples_ > 0) {
    const int x1 = rect.x + rect.z, y1 = rect.y + rect.w;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(rect.x, rect.y, x1, y1, rect.x, rect.y, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  } else if (!(backdrop = SceneBackdrop(rect))) {
    DrawScene(screen, rect);
  }
  regionOverBackdrop_ = backdrop.has_value();
  glEnable(GL_SCISSOR_TEST);
  glScissor(rect.x, rect.y, rect.z, rect.w);
  DrawUi(screen, backdrop ? &*backdrop : nullptr, rect);
  glDisable(GL_SCISSOR_TEST);
  drawnUiVerts_ = uiVerts_;
  drawnUiRuns_ = uiRuns_;
}

void Renderer::DrawScene(vec2 screen, glm::ivec4 clip) {
  trianglesSinceHandOver_ = 0;  // the last frame ended with all of it handed over
  glEnable(GL_SCISSOR_TEST);
  glScissor(clip.x, clip.y, clip.z, clip.w);
  glViewport(0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y));
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glActiveTexture(GL_TEXTURE0);
  if (passes_.empty() || !EnsureMeshProgram()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }

  // All instance matrices of the frame in one upload, in draw order.
  instanceData_.clear();
  for (const DrawItem& item : opaque_) instanceData_.push_back({item.model, item.tint});
  for (const DrawItem& item : transparent_) instanceData_.push_back({item.model, item.tint});
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  if (instanceData_.size() > instanceCapacity_) {
    instanceCapacity_ = std::max<std::size_t>(instanceData_.size() * 2, 1024);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(Instance)), instanceData_.data());
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  if (particleVerts_.size() > particleCapacity_) {
    particleCapacity_ = std::max<std::size_t>(particleVerts_.size() * 2, 4096);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_ * sizeof(ParticleVertex)), nullptr, GL_DYNAMIC_DRAW);
  }
  if (!particleVerts_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(particleVerts_.size() * sizeof(ParticleVertex)), particleVerts_.data());

  // A region of the screen (a UI-only change) draws only what can reach into it.
  const bool region = clip != glm::ivec4(0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y));
  for (const CameraPass& pass : passes_) {
    const std::optional<glm::ivec4> within = PassClip(pass, clip);
    if (!within) continue;
    glViewport(static_cast<int>(pass.pixelRect.x), static_cast<int>(pass.pixelRect.y), static_cast<int>(pass.pixelRect.z),
               static_cast<int>(pass.pixelRect.w));
    glScissor(within->x, within->y, within->z, within->w);
    const auto reaches = [&](const DrawItem& item) { return !region || Reaches(pass, item, clip); };
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (pass.clearColorBuffer) {
      glClearColor(pass.clearColor.x, pass.clearColor.y, pass.clearColor.z, pass.clearColor.w);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(meshUniforms_.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProj));
    glUniform3fv(meshUniforms_.lightDir, 1, glm::value_ptr(lightDir_));
    glUniform3fv(meshUniforms_.lightColor, 1, glm::value_ptr(lightColor_));
    glUniform3fv(meshUniforms_.ambient, 1, glm::value_ptr(ambient_));
    glUniform3fv(meshUniforms_.eye, 1, glm::value_ptr(pass.eye));
    glUniform1i(meshUniforms_.tex, 0);
    for (std::size_t i = pass.opaqueFirst, end = pass.opaqueFirst + pass.opaqueCount; i < end;) {
      std::size_t j = i + 1;
      while (j < end && opaque_[j].key == opaque_[i].key) ++j;
      if (std::any_of(opaque_.begin() + static_cast<std::ptrdiff_t>(i), opaque_.begin() + static_cast<std::ptrdiff_t>(j), reaches))
        DrawRun(&opaque_[i], j - i, i);
      i = j;
    }
    // Plates and quads are seen from both sides.
    glDisable(GL_CULL_FACE);
    if (pass.transparentCount > 0) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      // Markers lie on tile fronts: pull them a little towards the viewer.
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1.0f, -4.0f);
      for (std::size_t i = pass.transparentFirst; i < pass.transparentFirst + pass.transparentCount; ++i)
        if (reaches(transparent_[i])) DrawRun(&transparent_[i], 1, opaque_.size() + i);
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (pass.particleCount > 0 && EnsureSpriteProgram()) {
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      glUseProgram(spriteProgram_);
      glUniformMatrix4fv(spriteUniforms_.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProj));
      glUniform1i(spriteUniforms_.tex, 0);
      glUniform2f(spriteUniforms_.uvScale, 1.0f, 1.0f);
      glBindVertexArray(particleVao_);
      for (std::size_t i = pass.particleFirst; i < pass.particleFirst + pass.particleCount; ++i) {
        const ParticleRun& run = particleRuns_[i];
        glBlendFunc(GL_SRC_ALPHA, run.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++drawCalls_;
      }
    }
  }

  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

void Renderer::UseUiState() {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(spriteProgram_);
  glBindVertexArray(uiVao_);
}

void Renderer::ReleaseLastFrame() {
  if (!lastUiDraw_ || !spriteProgram_) return;
  // One triangle of the UI's last draw, in its state (a state not drawn in
  // before would make the driver compile a shader for it), scissored away:
  // it reaches no pixel, yet the driver begins a frame for it.
  UseUiState();
  glBindTexture(GL_TEXTURE_2D, lastUiDraw_->texture);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 0, 0);
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(lastUiDraw_->first), 3);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glFlush();
}

void Renderer::RegionUi(glm::ivec4 rect) {
  regionVerts_.clear();
  regionRuns_.clear();
  for (const UiRun& run : uiRuns_) {
    for (std::size_t q = run.first; q + 6 <= run.first + run.count; q += 6) {
      vec2 low = uiVerts_[q].position, high = low;
      EncloseQuad(&uiVerts_[q], low, high);
      if (!BoxReachesRegion(low, high, rect)) continue;
      if (regionRuns_.empty() || regionRuns_.back().texture != run.texture)
        regionRuns_.push_back({run.texture, regionVerts_.size(), 0});
      regionVerts_.insert(regionVerts_.end(), uiVerts_.begin() + static_cast<std::ptrdiff_t>(q),
                          uiVerts_.begin() + static_cast<std::ptrdiff_t>(q + 6));
      regionRuns_.back().count += 6;
    }
  }
}

void Renderer::DrawUi(vec2 screen, const vec4* backdrop, glm::ivec4 rect) {
  glViewport(0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y));
  lastUiDraw_.reset();
  // A region draws only the quads that reach into it: the rest would each be
  // set up by a software driver only to be scissored away.
  const bool region = rect.z > 0;
  if (region) RegionUi(rect);
  const std::vector<UiVertex>& verts = region ? regionVerts_ : uiVerts_;
  const std::vector<UiRun>& runs = region ? regionRuns_ : uiRuns_;
  if ((!runs.empty() || backdrop) && EnsureSpriteProgram()) {
    UseUiState();
    const mat4 pixels = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f);
    glUniformMatrix4fv(spriteUniforms_.viewProj, 1, GL_FALSE, glm::value_ptr(pixels));
    glUniform1i(spriteUniforms_.tex, 0);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    const std::size_t backdropVerts = backdrop ? 6 : 0;
    if (verts.size() + backdropVerts > uiCapacity_) {
      uiCapacity_ = std::max<std::size_t>((verts.size() + backdropVerts) * 2, 4096);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity_ * sizeof(UiVertex)), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(verts.size() * sizeof(UiVertex)), verts.data());
    if (backdrop) {
      // The scene's colour under the rectangle, painted in the UI's own state:
      // a scissored clear would make a software driver compile a shader of its own.
      const std::array<UiVertex, 6> quad = QuadVertices(vec4(rect), {0, 0, 1, 1}, *backdrop);
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(verts.size() * sizeof(UiVertex)), sizeof quad, quad.data());
      glBindTexture(GL_TEXTURE_2D, white_);
      glUniform2f(spriteUniforms_.uvScale, 1.0f, 1.0f);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(verts.size()), 6);
      ++drawCalls_;
      lastUiDraw_ = {white_, verts.size(), 6};
    }
    for (const UiRun& run : runs) {
      glBindTexture(GL_TEXTURE_2D, run.texture);
      glUniform2f(spriteUniforms_.uvScale, 1.0f, run.texture == atlas_.texture() ? atlas_.vScale() : 1.0f);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
      ++drawCalls_;
      lastUiDraw_ = run;
    }
  }
  glBindVertexArray(0);
}

}  // namespace render
