#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/web/web_render_host.h"

// clang-format off
// Whether WebGL 2 draws on a software rasteriser here, by the unmasked renderer
// name of a scratch canvas's context: a canvas keeps the first context it
// gives, so the page's own is made once, with the right attributes.
EM_JS(int, tessera_webgl_is_software, (), {
  var gl = document.createElement("canvas").getContext("webgl2");
  if (!gl) return 0;
  var info = gl.getExtension("WEBGL_debug_renderer_info");
  var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
  var lose = gl.getExtension("WEBGL_lose_context");
  if (lose) lose.loseContext();
  return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
});
// Where the canvas lies in the page's viewport, CSS pixels.
EM_JS(void, tessera_canvas_origin, (const char* selector, double* left, double* top), {
  var canvas = document.querySelector(UTF8ToString(selector));
  var rect = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0 };
  HEAPF64[left >> 3] = rect.left;
  HEAPF64[top >> 3] = rect.top;
});
// clang-format on

namespace web {

namespace {

// A mouse wheel notch scrolls about 100 CSS pixels, or 3 lines; one notch is
// one zoom step, as on the desktop. Touchpads send many small steps.
constexpr double kWheelStepPixels = 100.0;
constexpr double kWheelStepLines = 3.0;

// The page's key names (KeyboardEvent.key) as the game's keys. Letters go by
// what they print, so they follow the keyboard's layout; with Ctrl, Alt or
// Meta held they are someone else's shortcut. A modifier alone is no press;
// any other key is "any key". Count: not a press at all.
core::Key KeyFromDom(const EmscriptenKeyboardEvent& e) {
  const std::string k(e.key);
  static constexpr std::pair<const char*, core::Key> kNamed[] = {
      {"PageUp", core::Key::PageUp},   {"PageDown", core::Key::PageDown}, {"Escape", core::Key::Escape},
      {"Enter", core::Key::Return},    {" ", core::Key::Space},           {"F11", core::Key::F11},
      {"ArrowLeft", core::Key::Left},  {"ArrowRight", core::Key::Right},  {"ArrowUp", core::Key::Up},
      {"ArrowDown", core::Key::Down},  {"Tab", core::Key::Tab},
  };
  for (const auto& [name, key] : kNamed)
    if (k == name) return key;
  static constexpr std::pair<char, core::Key> kLetters[] = {
      {'d', core::Key::D}, {'p', core::Key::P}, {'m', core::Key::M}, {'h', core::Key::H}, {'r', core::Key::R}};
  if (k.size() == 1)
    for (const auto& [letter, key] : kLetters)
      if (k[0] == letter || k[0] == letter - 'a' + 'A') return e.ctrlKey || e.altKey || e.metaKey ? core::Key::Other : key;
  for (const char* modifier : {"Control", "Shift", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock", "Fn", "OS"})
    if (k == modifier) return core::Key::Count;
  return core::Key::Other;
}

}  // namespace

std::unique_ptr<WebBackend> WebBackend::Create(const std::string& canvas, const std::string& assetRoot, std::string& error) {
  std::unique_ptr<WebBackend> backend(new WebBackend());
  if (!backend->Init(canvas, assetRoot, error)) return nullptr;
  return backend;
}

WebBackend::~WebBackend() {
  renderer_.reset();  // GL objects go while the context still exists
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebBackend::Init(const std::string& canvas, const std::string& assetRoot, std::string& error) {
  canvas_ = canvas;
  assetRoot_ = assetRoot;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  // The browser's own multisampling smooths the edges: the renderer draws the
  // 3D scene straight into the page's buffer (a resolve from its own
  // multisampled buffer would need the page buffer's exact format). On a
  // software rasteriser it costs more than the whole scene, as on the desktop.
  attributes.antialias = tessera_webgl_is_software() ? EM_FALSE : EM_TRUE;
  context_ = emscripten_webgl_create_context(canvas_.c_str(), &attributes);
  if (context_ > 0) emscripten_webgl_make_context_current(context_);
  if (context_ <= 0) {
    error = "this browser gives no WebGL 2 context for " + canvas_ + " (error " + std::to_string(context_) + ")";
    return false;
  }
  FitCanvas();
  Listen();
  return true;
}

void WebBackend::Listen() {
  const char* c = canvas_.c_str();
  // Presses on the canvas; moves and releases anywhere, so that a drag that
  // leaves the canvas (or the page) still follows and ends.
  emscripten_set_mousedown_callback(c, this, EM_TRUE, &WebBackend::OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebBackend::OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebBackend::OnMouse);
  emscripten_set_wheel_callback(c, this, EM_TRUE, &WebBackend::OnWheel);
  emscripten_set_touchstart_callback(c, this, EM_TRUE, &WebBackend::OnTouch);
  emscripten_set_touchmove_callback(c, this, EM_TRUE, &WebBackend::OnTouch);
  emscripten_set_touchend_callback(c, this, EM_TRUE, &WebBackend::OnTouch);
  emscripten_set_touchcancel_callback(c, this, EM_TRUE, &WebBackend::OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebBackend::OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebBackend::OnBlur);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebBackend::OnVisibility);
}

void WebBackend::FitCanvas() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
  cssSize_ = {static_cast<float>(std::max(cssW, 1.0)), static_cast<float>(std::max(cssH, 1.0))};
  tessera_canvas_origin(canvas_.c_str(), &canvasLeft_, &canvasTop_);
  if (core::vec2(w, h) == size_) return;
  emscripten_set_canvas_element_size(canvas_.c_str(), w, h);
  size_ = {static_cast<float>(w), static_cast<float>(h)};
  forceRedraw_ = true;
}

core::vec2 WebBackend::ToPixels(double cssX, double cssY) const {
  const core::vec2 k = size_ / cssSize_;
  return {static_cast<float>(cssX) * k.x, size_.y - static_cast<float>(cssY) * k.y};
}

EM_BOOL WebBackend::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& b = *static_cast<WebBackend*>(self);
  const core::vec2 p = b.ToPixels(static_cast<double>(e->clientX) - b.canvasLeft_, static_cast<double>(e->clientY) - b.canvasTop_);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    b.Queue({.kind = Event::Move, .pixel = p});
    return EM_FALSE;
  }
  if (e->button > 2) return EM_FALSE;
  const core::MouseButton button = e->button == 0   ? core::MouseButton::Left
                                   : e->button == 1 ? core::MouseButton::Middle
                                                    : core::MouseButton::Right;
  b.Queue({.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Event::Press : Event::Release, .button = button, .pixel = p});
  return EM_TRUE;
}

EM_BOOL WebBackend::OnWheel(int, const EmscriptenWheelEvent* e, void* self) {
  auto& b = *static_cast<WebBackend*>(self);
  const double step = e->deltaMode == DOM_DELTA_PIXEL ? kWheelStepPixels : e->deltaMode == DOM_DELTA_LINE ? kWheelStepLines : 1.0;
  // The page's wheel scrolls down (towards the player) for positive deltas: zoom out.
  b.wheelPixels_ -= e->deltaY;
  while (std::fabs(b.wheelPixels_) >= step) {
    const float turn = b.wheelPixels_ > 0 ? 1.0f : -1.0f;
    b.wheelPixels_ -= turn * step;
    b.Queue({.kind = Event::Wheel, .turns = turn});
  }
  return EM_TRUE;
}

EM_BOOL WebBackend::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& b = *static_cast<WebBackend*>(self);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    // Browser identifiers may be large; each gets the lowest free finger slot.
    auto slot = std::find(b.touchIds_.begin(), b.touchIds_.end(), t.identifier);
    if (slot == b.touchIds_.end()) {
      if (type != EMSCRIPTEN_EVENT_TOUCHSTART) continue;
      slot = std::find(b.touchIds_.begin(), b.touchIds_.end(), -1L);
      if (slot == b.touchIds_.end()) slot = b.touchIds_.insert(b.touchIds_.end(), -1L);
      *slot = t.identifier;
    }
    const int finger = core::MouseFingers::kFirstTouchFinger + static_cast<int>(slot - b.touchIds_.begin());
    const core::vec2 p = b.ToPixels(static_cast<double>(t.clientX) - b.canvasLeft_, static_cast<double>(t.clientY) - b.canvasTop_);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        b.Queue({.kind = Event::FingerDown, .finger = finger, .pixel = p});
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        b.Queue({.kind = Event::FingerMove, .finger = finger, .pixel = p});
        break;
      default:  // end, or cancelled by the browser: the finger is lifted either way
        b.Queue({.kind = Event::FingerMove, .finger = finger, .pixel = p});
        b.Queue({.kind = Event::FingerUp, .finger = finger});
        *slot = -1;
        break;
    }
  }
  // Handled: no scrolling or zooming of the page, and no mouse events made up from the touch.
  return EM_TRUE;
}

EM_BOOL WebBackend::OnKey(int, const EmscriptenKeyboardEvent* e, void* self) {
  auto& b = *static_cast<WebBackend*>(self);
  const core::Key key = KeyFromDom(*e);
  if (key == core::Key::Count || e->repeat) return EM_FALSE;
  b.Queue({.kind = Event::KeyPress, .key = key});
  // The game's own keys do nothing else (Tab moves no page focus, Space and
  // the arrows scroll nothing). F11 stays the browser's (its full screen; the
  // canvas follows in size), and other keys stay the page's shortcuts.
  return key != core::Key::F11 && key != core::Key::Other;
}

// The page lost the keyboard (another window or tab came forward) or was hidden.
EM_BOOL WebBackend::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
  static_cast<WebBackend*>(self)->Queue({.kind = Event::LetGo});
  return EM_FALSE;
}

EM_BOOL WebBackend::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  // A hidden page gets no frames; whatever was held when it went is let go.
  if (e->hidden) static_cast<WebBackend*>(self)->Queue({.kind = Event::LetGo});
  return EM_FALSE;
}

void WebBackend::PollEvents(core::Input& input, bool& /*quit*/) {
  FitCanvas();
  for (const Event& e : events_) {
    switch (e.kind) {
      case Event::Press: mouse_.Press(input, e.button, e.pixel); break;
      case Event::Release: mouse_.Release(input, e.button, e.pixel); break;
      case Event::Move: mouse_.Move(input, e.pixel); break;
      case Event::Wheel: mouse_.Wheel(input, e.turns); break;
      case Event::FingerDown: input.FingerDown(e.finger, e.pixel); break;
      case Event::FingerMove: input.FingerMove(e.finger, e.pixel); break;
      case Event::FingerUp: input.FingerUp(e.finger); break;
      case Event::KeyPress: input.KeyDown(e.key); break;
      case Event::LetGo:
        input.WindowLeft();  // the game pauses itself where it can
        mouse_.LetGo(input);
        for (std::size_t slot = 0; slot < touchIds_.size(); ++slot)
          if (touchIds_[slot] != -1) input.FingerUp(core::MouseFingers::kFirstTouchFinger + static_cast<int>(slot));
        std::fill(touchIds_.begin(), touchIds_.end(), -1L);
        break;
    }
  }
  events_.clear();
}

void WebBackend::Render(const core::Engine& engine) {
  lastFrameChanged_ = true;
  if (!renderer_) {
    host_ = std::make_unique<WebRenderHost>(assetRoot_.empty() ? engine.resources().assetRoot : assetRoot_);
    renderer_ = std::make_unique<render::Renderer>(*host_);
    renderer_->Init(0);  // no multisampled copy of its own: the page buffer is multisampled (Init)
  }
  // An unchanged frame is not drawn at all: the canvas keeps showing the last one.
  if (!renderer_->Gather(engine, size_) && !forceRedraw_) {
    lastFrameChanged_ = false;
    return;
  }
  forceRedraw_ = false;
  renderer_->Draw(size_);
}

bool WebBackend::Screenshot(const std::string&, std::string& error) {
  error = "in the browser the page is captured by the browser itself (the DevTools protocol's screenshot)";
  return false;
}

}  // namespace web
