#include "platform/desktop/desktop_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/desktop/freed_heap.h"
#include "platform/desktop/glx_window.h"
#include "platform/desktop/sdl_render_host.h"
#include "platform/render/gl.h"
#include "platform/render/gl_loader.h"
#include "platform/render/picture_files.h"
#include "platform/render/renderer.h"
#include "platform/render/text_atlas.h"

namespace desktop {

namespace {

// SDL's mouse buttons as the game's fingers; other buttons are not used.
std::optional<core::MouseButton> Button(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return core::MouseButton::Left;
    case SDL_BUTTON_RIGHT: return core::MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return core::MouseButton::Middle;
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

// Milliseconds since this process started (the kernel's start stamp), or -1.
long MillisecondsSinceStart() {
  std::ifstream file("/proc/self/stat");
  std::string stat;
  if (!std::getline(file, stat)) return -1;
  // Fields after the command name, which may hold spaces: state is field 3, start time field 22.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int n = 3; n < 22 && fields >> field;) ++n;
  unsigned long long startTicks = 0;
  if (!(fields >> startTicks)) return -1;
  timespec now{};
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double started = static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
  const double elapsed = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
  return static_cast<long>(elapsed * 1000.0);
}

bool IsModifierKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LALT: case SDLK_RALT:
    case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR:
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace {

// What SDL's video reads from the environment as it starts; a value the user set wins.
void PrepareVideoStart(const std::string& appId) {
  if (!appId.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
  }
  // The game reads keys, never typed text, and X's compose table (dead keys,
  // sequences for typed characters) is some 0.6 MB of heap for nothing: an empty one.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
}

}  // namespace

std::vector<DisplayArea> DisplayAreas(const std::string& appId) {
  std::vector<DisplayArea> areas;
  PrepareVideoStart(appId);
  // Left running for the window: starting video twice costs the first frame tens of ms.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return areas;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0) areas.push_back({r.x, r.y, r.w, r.h});
  }
  return areas;
}

std::unique_ptr<DesktopBackend> DesktopBackend::Create(const DesktopOptions& options, std::string& error) {
  std::unique_ptr<DesktopBackend> backend(new DesktopBackend());
  if (!backend->Init(options, error)) return nullptr;
  return backend;
}

bool DesktopBackend::Init(const DesktopOptions& options, std::string& error) {
  // A known asset folder without its glyph file is found before any window opens.
  assetRoot_ = options.assetRoot;
  if (!assetRoot_.empty()) {
    host_ = std::make_unique<SdlRenderHost>(assetRoot_);
    if (!host_->OpenFonts(render::TextAtlas::kPixelSize, error)) return false;
  }
  PrepareVideoStart(options.appId);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video start-up failed: ") + SDL_GetError();
    return false;
  }
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // mice are not fingers; we map buttons ourselves
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.maximized) flags |= SDL_WINDOW_MAXIMIZED;
  // The window is single-sampled: the 3D frame is drawn offscreen (multisampled
  // there) and copied in, so that UI-only changes skip the 3D work.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  const int x = options.positioned ? options.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = options.positioned ? options.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  if (!context_) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  if (std::string missing = render::LoadGlFunctions(SDL_GL_GetProcAddress); !missing.empty()) {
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
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  if (!options.iconFile.empty()) SetIcon(options.iconFile);
  onPlacementChanged_ = options.onPlacementChanged;
  placement_ = {options.x, options.y, options.width, options.height, options.positioned, false, false};
  TrackPlacement(false);
  redrawEveryFrame_ = options.redrawEveryFrame;
  glxWindow_ = GlxWindow::ForCurrentContext(!redrawEveryFrame_ && !std::getenv("TESSERA_NO_PARTIAL_PRESENT"));
  verifyPartial_ = std::getenv("TESSERA_VERIFY_PARTIAL_PRESENT") != nullptr;
  UpdateSize();
  return true;
}

DesktopBackend::~DesktopBackend() {
  if (std::getenv("TESSERA_RENDER_STATS"))
    SDL_Log("desktop: %ld frames drawn (%ld of them only where the UI changed), %ld skipped as unchanged, %d draw calls in the last, %d in the last that drew the 3D scene",
            framesDrawn_, framesPartial_, framesSkipped_, drawCalls(), renderer_ ? renderer_->sceneFrameDrawCalls() : 0);
  if (window_) TrackPlacement(false);  // the window as it closes
  renderer_.reset();  // GL objects go while the context still exists
  host_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void DesktopBackend::SetIcon(const std::string& file) {
  render::Picture picture;
  std::string error;
  if (!render::ReadPng(file, picture, error)) {
    SDL_Log("window icon: %s", error.c_str());
    return;
  }
  // SDL copies the pixels it needs; the surface only borrows the picture's.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(picture.rgba.data(), picture.width, picture.height, 32,
                                                         picture.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) {
    SDL_Log("window icon: %s", SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

int DesktopBackend::drawCalls() const { return renderer_ ? renderer_->drawCalls() : 0; }

core::vec2 DesktopBackend::ScreenSize() const { return drawable_; }

void DesktopBackend::UpdateSize() {
  forceRedraw_ = true;
  if (TakeRealSize()) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  drawable_ = {static_cast<float>(w), static_cast<float>(h)};
  SDL_GetWindowSize(window_, &w, &h);
  windowSize_ = {static_cast<float>(w), static_cast<float>(h)};
}

bool DesktopBackend::TakeRealSize() {
  glm::ivec2 real;
  if (!glxWindow_ || !glxWindow_->RealSize(real)) return false;
  const core::vec2 size(real);
  if (size != drawable_) forceRedraw_ = true;
  // SDL2 on X11 does not scale: window points are drawable pixels.
  drawable_ = windowSize_ = size;
  return true;
}

core::vec2 DesktopBackend::ToPixels(int windowX, int windowY) const {
  // Window points to drawable pixels (high-DPI), origin bottom left, y up.
  const core::vec2 k = windowSize_.x > 0 && windowSize_.y > 0 ? drawable_ / windowSize_ : core::vec2(1.0f);
  return {static_cast<float>(windowX) * k.x, drawable_.y - static_cast<float>(windowY) * k.y};
}

void DesktopBackend::TrackPlacement(bool maximizedJustNow) {
  if (!onPlacementChanged_) return;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  WindowPlacement now = placement_;
  now.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  now.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (!now.maximized && !now.fullscreen) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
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
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdateSize();
}

void DesktopBackend::PollEvents(core::Input& input, bool& quit) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSize();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) forceRedraw_ = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
            e.window.event == SDL_WINDOWEVENT_HIDDEN)
          input.WindowLeft();
        TrackPlacement(e.window.event == SDL_WINDOWEVENT_MAXIMIZED);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // already seen as a finger
        if (const auto button = Button(e.button.button)) {
          const core::vec2 p = ToPixels(e.button.x, e.button.y);
          if (e.type == SDL_MOUSEBUTTONDOWN) mouse_.Press(input, *button, p);
          else mouse_.Release(input, *button, p);
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mouse_.Move(input, ToPixels(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        mouse_.Wheel(input, static_cast<float>(e.wheel.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const core::vec2 p{e.tfinger.x * drawable_.x, (1.0f - e.tfinger.y) * drawable_.y};
        // SDL finger ids are large; fold them into small, stable ids above the mouse's.
        const int id = core::MouseFingers::kFirstTouchFinger + static_cast<int>(static_cast<unsigned long long>(e.tfinger.fingerId) % 1000);
        if (e.type == SDL_FINGERDOWN) input.FingerDown(id, p);
        else if (e.type == SDL_FINGERMOTION) input.FingerMove(id, p);
        else {
          input.FingerMove(id, p);
          input.FingerUp(id);
        }
        break;
      }
      case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        // Letters by the key's meaning in the keyboard layout, as shortcuts go.
        const unsigned mods = ((e.key.keysym.mod & KMOD_CTRL) != 0 ? core::kCtrl : core::kNoMods) |
                              ((e.key.keysym.mod & KMOD_SHIFT) != 0 ? core::kShift : core::kNoMods);
        switch (e.key.keysym.sym) {
          case SDLK_PAGEUP: input.KeyDown(core::Key::PageUp, mods); break;
          case SDLK_PAGEDOWN: input.KeyDown(core::Key::PageDown, mods); break;
          case SDLK_ESCAPE: input.KeyDown(core::Key::Escape, mods); break;
          case SDLK_RETURN: input.KeyDown(core::Key::Return, mods); break;
          case SDLK_SPACE: input.KeyDown(core::Key::Space, mods); break;
          case SDLK_d: input.KeyDown(core::Key::D, mods); break;
          case SDLK_F11:
            ToggleFullscreen();
            input.KeyDown(core::Key::F11, mods);
            break;
          case SDLK_KP_ENTER: input.KeyDown(core::Key::Return); break;
          case SDLK_LEFT: input.KeyDown(core::Key::Left); break;
          case SDLK_RIGHT: input.KeyDown(core::Key::Right); break;
          case SDLK_UP: input.KeyDown(core::Key::Up); break;
          case SDLK_DOWN: input.KeyDown(core::Key::Down); break;
          case SDLK_TAB: input.KeyDown(core::Key::Tab); break;
          // Letters by what they print, so they follow the keyboard's layout; with
          // Ctrl or Alt held they are someone else's shortcut.
          case SDLK_p: case SDLK_m: case SDLK_h:
            input.KeyDown((e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0 ? core::Key::Other
                          : e.key.keysym.sym == SDLK_p                               ? core::Key::P
                          : e.key.keysym.sym == SDLK_m                               ? core::Key::M
                                                                                     : core::Key::H);
            break;
          // Z, Y and R keep Ctrl and Shift: undo, redo and restart are chords, and a
          // plain R asks for a reshuffle. With Alt they are someone else's shortcut.
          case SDLK_z: case SDLK_y: case SDLK_r:
            if ((e.key.keysym.mod & (KMOD_ALT | KMOD_GUI)) != 0) input.KeyDown(core::Key::Other);
            else
              input.KeyDown(e.key.keysym.sym == SDLK_z   ? core::Key::Z
                            : e.key.keysym.sym == SDLK_y ? core::Key::Y
                                                         : core::Key::R,
                            mods);
            break;
          default:
            // Modifiers alone are no press; anything else is "any key".
            if (!IsModifierKey(e.key.keysym.sym)) input.KeyDown(core::Key::Other);
            break;
        }
        break;
      }
      default:
        break;
    }
  }
}

// Waits from this long up are a screen held still (shorter ones pace frames).
constexpr double kStillWait = 0.1;

bool DesktopBackend::WaitForEvents(double seconds) {
  // A wait this long is a still screen: what the frames before it freed goes back.
  if (seconds >= kStillWait && heapReturn_.Due(framesDrawn_, framesPartial_)) ReturnFreedHeap();
  const int ms = static_cast<int>(std::ceil(std::clamp(seconds, 0.0, 3600.0) * 1000.0));
  return SDL_WaitEventTimeout(nullptr, ms) == 1;
}

// Mesa's GLSL compiler keeps its library of built-in functions (some 6 MB on
// the heap) for as long as a context that compiled a shader lives. The programs
// are linked in a short-lived context sharing our objects, so that it goes with it.
void DesktopBackend::LinkInSideContext() {
  programsLinked_ = true;
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  SDL_GLContext side = SDL_GL_CreateContext(window_);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  if (side) renderer_->LinkPrograms();
  SDL_GL_MakeCurrent(window_, context_);
  if (!side) return;
  SDL_GL_DeleteContext(side);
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
    if (!host_) host_ = std::make_unique<SdlRenderHost>(AssetRoot(engine));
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
  // SDL's size may be one the window was asked to take and has not (a window
  // manager resizes later; without one, a fullscreen switch never happens and
  // SDL still reports the screen's size). Draw at the size the drawable has.
  const core::vec2 gathered = drawable_;
  if (TakeRealSize() && drawable_ != gathered) renderer_->Gather(engine, drawable_);
  ++framesDrawn_;
  // The programs are linked for the first frame that draws with them, else
  // right after the first frame is shown (the boot scene's draws nothing).
  if (!programsLinked_ && renderer_->NeedsPrograms()) LinkInSideContext();
  if (glxWindow_ && glxWindow_->canPresentPart() && !forceRedraw_) {
    if (const auto rect = renderer_->UiDamage(drawable_)) {
      renderer_->DrawRegion(drawable_, *rect);
      if (glxWindow_->PresentPart(*rect, glm::ivec2(drawable_))) {
        ++framesPartial_;
        if (verifyPartial_) VerifyPartialFrame(*rect);
        return;
      }
    }
  }
  forceRedraw_ = false;
  renderer_->Draw(drawable_);
  SDL_GL_SwapWindow(window_);
  if (framesDrawn_ == 1 && std::getenv("TESSERA_RENDER_STATS"))
    SDL_Log("desktop: first frame shown %ld ms after the process started", MillisecondsSinceStart());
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
  SDL_Log("desktop: partial frame %ld at %d,%d %dx%d (%s): %zu pixels differ from the whole frame", framesPartial_, rect.x, rect.y, rect.z,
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
  SDL_GL_SwapWindow(window_);
  renderer_->Invalidate();
  return ok;
}

}  // namespace desktop
