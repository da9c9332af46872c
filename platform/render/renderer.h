#pragma once
// The renderer of the engine's scene, on OpenGL ES 3.0 (desktop GL 3.3 core,
// only what ES 3.0 has): instanced meshes batched by mesh and material, one
// directional light plus ambient, cameras in depth order with viewports,
// transparent meshes back to front, particle billboards by sorting layer and
// order, then the UI canvases. It needs a current context and a RenderHost
// (pictures, glyphs, log), nothing of the window system.
//
// A frame is gathered into reused buffers first and hashed; the GL work runs
// only when the hash differs from the last drawn frame (or a redraw is forced).
// Shaders, meshes, fonts and pictures are made when a frame first needs them;
// a picture is kept on the GPU only, at the mip levels its drawn size samples,
// and what a scene load leaves unused is freed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/meshes.h"
#include "platform/render/picture_batch.h"
#include "platform/render/text_atlas.h"

namespace core {
class Engine;
class Camera;
class Canvas;
class MeshRenderer;
class GameObject;
class ParticleSystem;
struct Material;
struct Sprite;
}  // namespace core

namespace render {

class RenderHost;
struct Picture;

// Mip levels of a picture to leave out when it is drawn at most `drawnPixels`
// across its longer side: those finer than the level a nearest-mip sampler
// (GL_LINEAR_MIPMAP_NEAREST, as every picture is sampled) picks at that size,
// level round(log2(side / drawn)) with a tie going to the finer one. Drawn
// smaller, it picks a coarser level still, so nothing it samples is left out.
int LevelsToDrop(int width, int height, float drawnPixels);
// The mip levels of a picture kept on the GPU: `count` levels from level `first`.
struct MipRange {
  int first = 0, count = 1;
  int last() const { return first + count - 1; }
  // Whether every level of `other` is among these.
  bool Covers(MipRange other) const { return first <= other.first && last() >= other.last(); }
};
// Those that a picture drawn at most `largestPixels` and at least `smallestPixels`
// across its longer side samples: from the level picked at its largest size
// (LevelsToDrop) to that picked at its smallest. A picture drawn flat on the
// screen at one size samples one level; one that a view can shrink without end
// (smallestPixels 0) keeps all the coarser levels down to 1 x 1.
MipRange LevelsToKeep(int width, int height, float largestPixels, float smallestPixels);
// One axis of a nine-slice over `drawnWhole` screen pixels: its low edge,
// middle and high edge, in screen pixels and in picture pixels. The edges are
// drawn `scale` times their size, shrunk together where the whole is too small.
struct SliceAxis {
  float drawn[3], picture[3];
};
SliceAxis SliceParts(float drawnWhole, float lowEdge, float highEdge, float pictureWhole, float scale);
// Screen pixels per picture pixel at which a UI picture of `size` picture
// pixels is drawn over `rect` (x, y, w, h), at most and at least over its parts,
// each part by its less magnified axis (the one a sampler picks its level by).
// Nine-sliced by `border` (left, bottom, right, top picture pixels, corners
// drawn `scale` times their size, shrunk together where the rectangle is too
// small), or with no border one plain quad.
struct UiDensity {
  float largest = 0, smallest = 0;
};
UiDensity UiPictureDensity(glm::vec2 size, glm::vec4 border, glm::vec4 rect, float scale);
// Whether a mesh seen at clip position `clip` (before the divide by w), reaching
// `radius` pixels from its centre, can cover any pixel of `region` (x, y, w, h)
// in a viewport `viewport` (x, y, w, h). A mesh around or behind the eye always can.
bool ReachesRegion(glm::vec4 clip, float radius, glm::vec4 viewport, glm::ivec4 region);
// Whether a box from `low` to `high` in screen pixels can cover the centre of
// any pixel of `region` (x, y, w, h); one that only meets its edge cannot.
bool BoxReachesRegion(glm::vec2 low, glm::vec2 high, glm::ivec4 region);
// A binning rasterizer (the software driver) starts to rasterize what it was
// given only when it is handed over, at a flush or the frame's end. A heavy
// scene is handed over after each kTrianglesPerHandOver triangles, so that its
// first parts are rasterized while the rest is binned; the picture is the same.
// The frame is shown once its last part is rasterized, and each part costs the
// binning thread a new frame of the driver's, which holds its data until it is
// used again. The heaviest level (260 pictures first, then 260 tile bodies of
// 108 triangles) comes in parts of the pictures and 124 bodies, 129 bodies and
// the last 7. That measured faster than parts of 10000 or 20000; smaller budgets
// cut a lighter board into more parts, which keep more memory.
inline constexpr std::size_t kTrianglesPerHandOver = 14000;
// How many of `count` instances of `trianglesEach` triangles to draw before the
// next hand-over, `trianglesSince` triangles having been drawn since the last:
// all when they fit within kTrianglesPerHandOver, else those that fit, at least one.
std::size_t InstancesBeforeHandOver(std::size_t trianglesSince, std::size_t trianglesEach, std::size_t count);
// The next mip level of an RGBA picture: each pixel the mean of the 2 x 2 it covers.
Picture HalfSize(const Picture& picture);
// Levels of a full mip chain from width x height down to 1 x 1, each side
// halved (rounded down, at least 1) from one level to the next, as HalfSize does.
int MipLevelCount(int width, int height);

class Renderer {
 public:
  explicit Renderer(RenderHost& host) : host_(host), atlas_(host) {}
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // samples: multisampling of the kept 3D frame (0: none, and none is kept:
  // a UI-only change redraws the scene within its rectangle instead).
  void Init(int samples);
  // Compiles and links the shader programs now (else at their first draw).
  void LinkPrograms() {
    EnsureMeshProgram();
    EnsureSpriteProgram();
  }
  // Gathers the frame; returns false when it equals the last drawn one.
  bool Gather(const core::Engine& engine, glm::vec2 screen);
  // Whether drawing the gathered frame uses the shader programs (a camera, or any UI).
  bool NeedsPrograms() const { return !cameras_.empty() || !uiRuns_.empty(); }
  // Draws what Gather collected into the current framebuffer.
  void Draw(glm::vec2 screen);
  // When only the UI changed since the last drawn frame and the kept 3D frame is
  // still good: the pixel rectangle (x, y, w, h; origin bottom left) that changed.
  std::optional<glm::ivec4> UiDamage(glm::vec2 screen) const;
  // Redraws only that rectangle of the current framebuffer: the kept 3D frame and the UI.
  void DrawRegion(glm::vec2 screen, glm::ivec4 rect);
  // A software driver keeps what it set up for the last frame (some MB for a
  // board, and the pictures it drew, even those since replaced) until it
  // begins the next. For a screen that holds still: begins that next frame now,
  // empty, so that the driver lets go of the last one.
  void ReleaseLastFrame();
  // Forgets the last hash so the next Gather reports a change.
  void Invalidate() { lastHash_ = 0; }
  // Benchmarks: draw the 3D scene every frame instead of copying the kept one.
  void SetDrawSceneEveryFrame(bool on) { drawSceneEveryFrame_ = on; }
  // Logs what is kept and freed after each scene load.
  void SetLogSweeps(bool on) { logSweeps_ = on; }

  int drawCalls() const { return drawCalls_; }
  // Whether the last DrawRegion painted the scene's one colour instead of drawing the scene.
  bool regionOverBackdrop() const { return regionOverBackdrop_; }
  // Draw calls of the last frame that drew the 3D scene, not just the UI over the kept copy.
  int sceneFrameDrawCalls() const { return sceneFrameDrawCalls_; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    glm::vec4 color{1.0f};
    float splitZ = 0;  // below it, lowerColor (see MeshData)
    glm::vec4 lowerColor{1.0f};
  };
  struct TextureInfo {
    unsigned id = 0;
    int width = 1, height = 1;  // of the picture file
    MipRange levels;            // those kept, as its drawn sizes allow
    bool reloadable = true;     // false once a load again has failed
    bool usedSinceLoad = true;
    long gathered = -1;         // the last gather whose frame drew it
    std::size_t bytes = 0;      // uploaded, all levels
    float drawnMax = 0;     // largest drawn size since the last sweep
    float drawnMin = std::numeric_limits<float>::max();  // smallest since the last sweep
  };
  struct DrawItem {
    std::uint64_t key;  // mesh and material, for batching
    int mesh;
    const core::Material* material;
    glm::mat4 model;
    glm::vec4 tint;
    float depth;   // along the camera's forward axis
    float pixels;  // largest size on screen, for the texture's mip levels
    float reach;   // pixels from its centre that it may cover on screen
  };
  // One entry of the per-instance buffer.
  struct Instance {
    glm::mat4 model;
    glm::vec4 tint;
  };
  struct ParticleVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  struct ParticleRun {
    int layer, order;
    bool additive;
    unsigned texture;
    std::size_t first, count;  // vertices
  };
  struct CameraPass {
    glm::vec4 pixelRect;
    glm::vec4 clearColor;
    bool clearColorBuffer;
    glm::mat4 viewProj;
    glm::vec3 eye;
    std::size_t opaqueFirst, opaqueCount;
    std::size_t transparentFirst, transparentCount;
    std::size_t particleFirst, particleCount;  // runs
  };
  struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  struct UiRun {
    unsigned texture;
    std::size_t first, count;  // vertices
  };

  int MeshIndex(const std::string& name);
  // The texture of a picture, loaded when first drawn and again when drawn
  // larger or smaller than its levels allow. drawnPixels: its longer side on
  // screen where drawn largest; smallestPixels: where drawn smallest, as far as
  // it can be told (kAnySmallerSize where a view can shrink it further: meshes, particles).
  const TextureInfo& Texture(const std::string& path, float drawnPixels, float smallestPixels);
  bool LoadTexture(const std::string& path, float drawnPixels, float smallestPixels, TextureInfo& info);
  // The pictures of the meshes about to be drawn that are not loaded yet,
  // decoded side by side (decodedAhead_), for LoadTexture to take.
  void DecodeAhead();
  // After a scene load: frees the textures the new scene did not draw.
  void SweepAfterLoad(long sceneLoads);
  // Once the new scene's 3D picture holds still, makes again with fewer levels
  // what was drawn larger or smaller than it settled at (tiles that flew in
  // close, a window shrunk and grown again): the levels kept are copied on the
  // GPU, or where that fails the picture is loaded again.
  void SettleTextureSizes();
  bool EnsureMeshes();
  bool EnsureMeshProgram();
  bool EnsureSpriteProgram();
  void HashTransforms(const core::GameObject* object);
  void BuildPasses(glm::vec2 screen);
  void GatherPass(const core::Camera& camera, glm::vec2 screen);
  void GatherUi(const core::Engine& engine, glm::vec2 screen);
  // Frees the pictures that the adverts showed at the last gather and no longer do.
  void FreeAdvertPicturesGone();
  void GatherCanvas(const core::Canvas& canvas);
  void UiQuad(unsigned texture, glm::vec4 rect, glm::vec4 uv, glm::vec4 color);
  void UiSprite(const core::Sprite* sprite, glm::vec4 rect, glm::vec4 color, bool sliced, float scale);
  void UiLabel(const std::string& text, glm::vec4 rect, float size, glm::vec4 color, int align, bool bold);
  void EnsureSceneBuffer(glm::vec2 screen);
  // Into the current framebuffer, within clip (x, y, w, h).
  void DrawScene(glm::vec2 screen, glm::ivec4 clip);
  // The state the UI draws in: blending over the scene, its program and vertices.
  void UseUiState();
  // backdrop: a colour painted over rect first (the scene there, when it is one colour).
  // rect: the region drawn (x, y, w, h); none (the default) for the whole screen.
  void DrawUi(glm::vec2 screen, const glm::vec4* backdrop = nullptr, glm::ivec4 rect = {});
  // Widens low..high to take in the six vertices of a UI quad.
  static void EncloseQuad(const UiVertex* quad, glm::vec2& low, glm::vec2& high);
  // The UI quads that reach into rect, in their order, into regionVerts_ and regionRuns_.
  void RegionUi(glm::ivec4 rect);
  // The one colour the 3D frame has within clip when nothing of it can reach
  // there (its clears alone), else nothing.
  std::optional<glm::vec4> SceneBackdrop(glm::ivec4 clip) const;
  // The part of clip that a pass's viewport covers, if any.
  static std::optional<glm::ivec4> PassClip(const CameraPass& pass, glm::ivec4 clip);
  // Whether an item of the pass may draw into clip.
  static bool Reaches(const CameraPass& pass, const DrawItem& item, glm::ivec4 clip);
  void DrawRun(const DrawItem* items, std::size_t count, std::size_t instanceOffset);
  // The two triangles of a UI rectangle (x, y, w, h; origin bottom left) with its picture's uv (left, top, right, bottom).
  static std::array<UiVertex, 6> QuadVertices(glm::vec4 rect, glm::vec4 uv, glm::vec4 color);
  void Hash(const void* data, std::size_t bytes);

  RenderHost& host_;
  bool meshesTried_ = false, meshProgramTried_ = false, spriteProgramTried_ = false;
  std::vector<GpuMesh> meshes_;
  std::vector<float> meshSizes_;  // largest extent of each mesh, local units
  std::vector<float> meshRadii_;  // farthest vertex of each mesh from its origin, local units
  std::unordered_map<std::string, int> meshIndex_;
  std::unordered_map<std::string, TextureInfo> textures_;
  std::unordered_map<std::string, DecodedPicture> decodedAhead_;  // for this frame's draw only
  unsigned white_ = 0;
  unsigned meshProgram_ = 0, spriteProgram_ = 0;
  struct MeshUniforms {
    int color, unlit, viewProj, lightDir, lightColor, ambient, eye, tex, splitZ, lowerColor;
  } meshUniforms_{};
  struct SpriteUniforms {
    int viewProj, tex, uvScale;
  } spriteUniforms_{};
  unsigned instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  unsigned particleVao_ = 0, particleVbo_ = 0;
  std::size_t particleCapacity_ = 0;
  unsigned uiVao_ = 0, uiVbo_ = 0;
  std::size_t uiCapacity_ = 0;
  TextAtlas atlas_;

  struct MeshEntry {
    const core::MeshRenderer* renderer;
    core::GameObject* object;
    int mesh;
  };
  // Frame gathered by Gather, reused across frames.
  std::vector<MeshEntry> renderers_;
  std::vector<const core::Camera*> cameras_;
  std::vector<const core::ParticleSystem*> particleSystems_;
  std::vector<DrawItem> opaque_, transparent_;
  std::vector<Instance> instanceData_;
  std::vector<ParticleVertex> particleVerts_;
  std::vector<ParticleRun> particleRuns_;
  std::vector<CameraPass> passes_;
  std::vector<UiVertex> uiVerts_;
  std::vector<UiRun> uiRuns_;
  // The UI of the last drawn frame, to find what a UI-only change touches.
  std::vector<UiVertex> drawnUiVerts_;
  std::vector<UiRun> drawnUiRuns_;
  std::vector<UiVertex> regionVerts_;
  std::vector<UiRun> regionRuns_;
  // The UI's last draw call, whose state an empty frame for the driver reuses.
  std::optional<UiRun> lastUiDraw_;
  std::vector<const core::Canvas*> canvases_;
  std::vector<core::GameObject*> uiOrder_;
  // The pictures that the adverts showed at the last gather, and now.
  std::vector<std::string> advertPictures_, shownAdvertPictures_;
  long gathers_ = 0;
  glm::vec3 lightDir_{0, 0, 1}, lightColor_{1.0f}, ambient_{0.35f};
  std::uint64_t hash_ = 0, lastHash_ = 0, sceneHash_ = 0, lastSceneHash_ = 0;
  int samples_ = 0;
  bool drawSceneEveryFrame_ = false;
  bool regionOverBackdrop_ = false;
  bool logSweeps_ = false;
  int sceneFrameDrawCalls_ = 0;
  bool cacheValid_ = false;  // the offscreen buffer holds the frame of lastSceneHash_
  unsigned sceneFbo_ = 0, sceneBuffers_[2] = {0, 0};
  glm::ivec2 sceneSize_{0, 0};
  int drawCalls_ = 0;
  std::size_t trianglesSinceHandOver_ = 0;
  std::unordered_map<std::string, bool> warned_;
  long seenSceneLoads_ = -1;
  int framesToSweep_ = 0;
  bool settlePending_ = false;
};

}  // namespace render
