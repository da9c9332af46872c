#include "platform/desktop/desktop_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/desktop/freed_heap.h"
#include "platform/desktop/key_map.h"
#include "platform/desktop/process_clock.h"
#include "platform/desktop/render_host.h"
#include "platform/render/gl.h"
#include "platform/render/gl_loader.h"
#include "platform/render/picture_files.h"
#include "platform/render/renderer.h"
#include "platform/render/text_atlas.h"

namespace desktop {

namespace {

// X's mouse buttons (1 left, 2 middle, 3 right) as the game's fingers.
std::optional<core::MouseButton> Button(int xButton) {
  switch (xButton) {
    case 1: return core::MouseButton::Left;
    case 2: return core::MouseButton::Middle;
    case 3: return core::MouseButton::Right;
    default: return std::nullopt;
  }
}

std::string ExecutableAssets() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  const auto beside = exe.parent_path() / "assets";
  if (std::filesystem::is_directory(beside, ec)) return beside.string();
  const auto installed = exe.parent_path().parent_path() / "share" / "tessera";
  if (std::filesystem::is_directory(installed, ec)) return installed.string();
  return beside.string();
}

}  // namespace

std::unique_ptr<DesktopBackend> DesktopBackend::Create(const DesktopOptions& options, std::string& error) {
  std::unique_ptr<DesktopBackend> backend(new DesktopBackend());
  if (!backend->Init(options, error)) return nullptr;
  return backend;
}

bool DesktopBackend::Init(const DesktopOptions& options, std::string& error) {
  // A known asset folder without its glyph file is found before any window opens.
  assetRoot_ = options.assetRoot;
  if (!assetRoot_.empty()) {
    host_ = std::make_unique<DesktopRenderHost>(assetRoot_);
    if (!host_->OpenFonts(render::TextAtlas::kPixelSize, error)) return false;
  }
  WindowSpec spec;
  spec.title = options.title;
  spec.appId = options.appId;
  spec.width = options.width, spec.height = options.height;
  spec.positioned = options.positioned, spec.x = options.x, spec.y = options.y;
  spec.maximized = options.maximized, spec.fullscreen = options.fullscreen;
  redrawEveryFrame_ = options.redrawEveryFrame;
  spec.partialPresent = !redrawEveryFrame_ && !std::getenv("TESSERA_NO_PARTIAL_PRESENT");
  window_ = X11Window::Open(spec, error);
  if (!window_) return false;
  if (std::string missing = render::LoadGlFunctions([this](const char* name) { return window_->GlFunction(name); }); !missing.empty()) {
    error = std::move(missing);
    return false;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const std::optional<render::GlVersion> offered = render::ParseGlVersion(version);
  if (!offered) {
    error = std::string("OpenGL 3.3 is needed, the driver's version \"") + (version ? version : "") + "\" cannot be read";
    return false;
  }
  if (*offered < render::GlVersion{3, 3}) {
    error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(offered->major) + "." + std::to_string(offered->minor);
    return false;
  }
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Multisampling on a software rasterizer costs more than the whole scene: go without.
  const bool software = renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe") || std::strstr(renderer, "swrast"));
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = software || options.multisamples < 2 ? 0 : std::min(options.multisamples, static_cast<int>(maxSamples));
  window_->SetSwapInterval(options.vsync ? 1 : 0);
  if (!options.iconFile.empty()) SetIcon(options.iconFile);
  onPlacementChanged_ = options.onPlacementChanged;
  placement_ = {options.x, options.y, options.width, options.height, options.positioned, false, false};
  TrackPlacement(false);
  verifyPartial_ = std::getenv("TESSERA_VERIFY_PARTIAL_PRESENT") != nullptr;
  UpdateSize();
  return true;
}

DesktopBackend::~DesktopBackend() {
  if (std::getenv("TESSERA_RENDER_STATS"))
    Log("desktop: %ld frames drawn (%ld of them only where the UI changed), %ld skipped as unchanged, %d draw calls in the last, %d in the last that drew the 3D scene",
            framesDrawn_, framesPartial_, framesSkipped_, drawCalls(), renderer_ ? renderer_->sceneFrameDrawCalls() : 0);
  if (window_) TrackPlacement(false);  // the window as it closes
  renderer_.reset();  // GL objects go while the context still exists
  host_.reset();
  window_.reset();
}

void DesktopBackend::SetIcon(const std::string& file) {
  render::Picture picture;
  std::string error;
  if (!render::ReadPng(file, picture, error)) {
    Log("window icon: %s", error.c_str());
    return;
  }
  window_->SetIcon(picture.width, picture.height, picture.rgba);
}

int DesktopBackend::drawCalls() const { return renderer_ ? renderer_->drawCalls() : 0; }

core::vec2 DesktopBackend::ScreenSize() const { return drawable_; }

void DesktopBackend::UpdateSize() {
  // X11 does not scale: window points are drawable pixels.
  const core::vec2 size(window_->size());
  if (size != drawable_) forceRedraw_ = true;
  drawable_ = size;
}

core::vec2 DesktopBackend::ToPixels(glm::vec2 window) const {
  // Origin bottom left, y up.
  return {window.x, drawable_.y - window.y};
}

void DesktopBackend::TrackPlacement(bool maximizedJustNow) {
  if (!onPlacementChanged_) return;
  const WindowStates states = window_->states();
  WindowPlacement now = placement_;
  now.maximized = states.maximized;
  now.fullscreen = states.fullscreen;
  const int w = states.size.x, h = states.size.y;
  if (!now.maximized && !now.fullscreen) {
    const int x = states.place.x, y = states.place.y;
    if (!now.positioned || x != now.x || y != now.y || w != now.width || h != now.height) {
      previousPlain_ = placement_;
      now.x = x, now.y = y, now.width = w, now.height = h, now.positioned = true;
    }
  } else if (maximizedJustNow && w == now.width && h == now.height) {
    // Some window managers resize before they say "maximised": that size was
    // taken for the plain window's, so the one before it is.
    now.x = previousPlain_.x, now.y = previousPlain_.y, now.width = previousPlain_.width,
    now.height = previousPlain_.height, now.positioned = previousPlain_.positioned;
  }
  placement_ = now;
  onPlacementChanged_(placement_);
}

void DesktopBackend::ToggleFullscreen() {
  window_->SetFullscreen(!window_->fullscreen());
  TrackPlacement(false);
}

void DesktopBackend::PollEvents(core::Input& input, bool& quit) {
  using Type = WindowEvent::Type;
  WindowEvent e;
  while (window_->NextEvent(e)) {
    switch (e.type) {
      case Type::Quit:
        quit = true;
        break;
      case Type::Resized:
        UpdateSize();
        break;
      case Type::Moved:
        TrackPlacement(e.maximizedJustNow);
        break;
      case Type::Exposed:
        forceRedraw_ = true;
        break;
      case Type::Left:
        input.WindowLeft();
        break;
      case Type::ButtonDown:
      case Type::ButtonUp:
        if (const auto button = Button(e.button)) {
          const core::vec2 p = ToPixels(e.at);
          if (e.type == Type::ButtonDown) mouse_.Press(input, *button, p);
          else mouse_.Release(input, *button, p);
        }
        break;
      case Type::Motion:
        mouse_.Move(input, ToPixels(e.at));
        break;
      case Type::Wheel:
        mouse_.Wheel(input, e.wheel);
        break;
      case Type::TouchDown:
      case Type::TouchMove:
      case Type::TouchUp: {
        const core::vec2 p = ToPixels(e.touchAt);
        // X's touch ids grow without end; fold them into small, stable ids above the mouse's.
        const int id = core::MouseFingers::kFirstTouchFinger + static_cast<int>(e.touch % 1000);
        if (e.type == Type::TouchDown) input.FingerDown(id, p);
        else if (e.type == Type::TouchMove) input.FingerMove(id, p);
        else {
          input.FingerMove(id, p);
          input.FingerUp(id);
        }
        break;
      }
      case Type::Key:
        if (const std::optional<GameKey> key = MapKey(e.keysym, e.held)) {
          if (key->key == core::Key::F11) ToggleFullscreen();
          input.KeyDown(key->key, key->mods);
        }
        break;
    }
  }
}

// Waits from this long up are a screen held still (shorter ones pace frames).
constexpr double kStillWait = 0.1;

void DesktopBackend::WaitForEvents(double seconds) {
  // A wait this long is a still screen: what the frames before it freed goes back.
  if (seconds >= kStillWait && heapReturn_.Due(framesDrawn_, framesPartial_)) {
    if (renderer_) renderer_->ReleaseLastFrame();
    ReturnFreedHeap();
  }
  window_->WaitForEvent(seconds);
}

// Mesa's GLSL compiler keeps its library of built-in functions (some 6 MB on
// the heap) for as long as a context that compiled a shader lives. The programs
// are linked in a short-lived context sharing our objects, so that it goes with it.
void DesktopBackend::LinkInSideContext() {
  programsLinked_ = true;
  // Without a second context the programs link in ours when first drawn.
  if (!window_->InSideContext([this] { renderer_->LinkPrograms(); })) return;
  ReturnFreedHeap();  // the freed pages lie amid the heap, where free() keeps them
}

const std::string& DesktopBackend::AssetRoot(const core::Engine& engine) {
  if (assetRoot_.empty()) assetRoot_ = engine.resources().assetRoot.empty() ? ExecutableAssets() : engine.resources().assetRoot;
  return assetRoot_;
}

void DesktopBackend::Render(const core::Engine& engine) {
  lastEngine_ = &engine;
  lastFrameChanged_ = true;
  if (!renderer_) {
    // The asset folder may come from the engine, known once it runs.
    if (!host_) host_ = std::make_unique<DesktopRenderHost>(AssetRoot(engine));
    renderer_ = std::make_unique<render::Renderer>(*host_);
    renderer_->Init(samples_);
    renderer_->SetDrawSceneEveryFrame(redrawEveryFrame_);
    renderer_->SetLogSweeps(std::getenv("TESSERA_RENDER_STATS") != nullptr);
  }
  const bool changed = renderer_->Gather(engine, drawable_);
  if (!changed && !forceRedraw_ && !redrawEveryFrame_) {
    ++framesSkipped_;
    lastFrameChanged_ = false;
    return;
  }
  ++framesDrawn_;
  // The programs are linked for the first frame that draws with them, else
  // right after the first frame is shown (the boot scene's draws nothing).
  if (!programsLinked_ && renderer_->NeedsPrograms()) LinkInSideContext();
  if (window_->canPresentPart() && !forceRedraw_) {
    if (const auto rect = renderer_->UiDamage(drawable_)) {
      renderer_->DrawRegion(drawable_, *rect);
      if (window_->PresentPart(*rect)) {
        ++framesPartial_;
        if (verifyPartial_) VerifyPartialFrame(*rect);
        return;
      }
    }
  }
  forceRedraw_ = false;
  renderer_->Draw(drawable_);
  window_->SwapBuffers();
  if (framesDrawn_ == 1 && std::getenv("TESSERA_RENDER_STATS"))
    Log("desktop: first frame shown %ld ms after the process started", MillisecondsSinceStart());
  if (!programsLinked_) LinkInSideContext();
}

namespace {

// RGBA rows of the back buffer within rect (x, y, w, h), bottom row first.
std::vector<unsigned char> ReadBack(glm::ivec4 rect) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(rect.z) * static_cast<std::size_t>(rect.w) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(rect.x, rect.y, rect.z, rect.w, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace

void DesktopBackend::VerifyPartialFrame(glm::ivec4 rect) {
  const bool regionOverBackdrop = renderer_->regionOverBackdrop();
  const std::vector<unsigned char> part = ReadBack(rect);
  renderer_->Draw(drawable_);  // the whole frame into the back buffer, which is not shown
  const std::vector<unsigned char> whole = ReadBack(rect);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < part.size(); i += 4)  // the window shows no alpha
    if (part[i] != whole[i] || part[i + 1] != whole[i + 1] || part[i + 2] != whole[i + 2]) ++differing;
  Log("desktop: partial frame %ld at %d,%d %dx%d (%s): %zu pixels differ from the whole frame", framesPartial_, rect.x, rect.y, rect.z,
          rect.w, regionOverBackdrop ? "over the scene's colour" : "scene redrawn", differing);
}

bool DesktopBackend::Screenshot(const std::string& path, std::string& error) {
  if (!lastEngine_ || !renderer_) {
    error = "nothing has been drawn yet";
    return false;
  }
  // The back buffer is undefined after a swap: draw the frame again and read it before swapping.
  renderer_->Gather(*lastEngine_, drawable_);
  renderer_->Draw(drawable_);
  const int w = static_cast<int>(drawable_.x), h = static_cast<int>(drawable_.y);
  const std::vector<unsigned char> pixels = ReadBack({0, 0, w, h});
  // GL's rows run bottom up, the file's top down.
  render::Picture shot;
  shot.width = w;
  shot.height = h;
  shot.rgba.resize(pixels.size());
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    unsigned char* out = shot.rgba.data() + static_cast<std::size_t>(y) * row;
    const unsigned char* src = pixels.data() + static_cast<std::size_t>(h - 1 - y) * row;
    for (std::size_t x = 0; x < row; x += 4) {
      out[x + 0] = src[x + 0];
      out[x + 1] = src[x + 1];
      out[x + 2] = src[x + 2];
      out[x + 3] = 255;  // the window is opaque, whatever the alpha channel holds
    }
  }
  const bool ok = render::WritePng(path, shot, error);
  window_->SwapBuffers();
  renderer_->Invalidate();
  return ok;
}

}  // namespace desktop
