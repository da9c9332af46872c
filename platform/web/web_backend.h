#pragma once
// The browser backend: a WebGL2 context on the page's canvas, the mouse, touch
// and keys from the page's events (html5.h), the canvas kept at the size the
// page lays it out times the device pixel ratio, and the shared renderer.
//
// Browser events arrive between frames; they are queued here and handed to
// the engine's input by PollEvents, in the order they came.

#include <emscripten/html5.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/mouse_fingers.h"

namespace render {
class Renderer;
}

namespace web {

class WebRenderHost;

class WebBackend : public core::Backend {
 public:
  // canvas: the page's canvas, as a CSS selector ("#canvas").
  static std::unique_ptr<WebBackend> Create(const std::string& canvas, const std::string& assetRoot, std::string& error);
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  core::vec2 ScreenSize() const override { return size_; }
  void PollEvents(core::Input& input, bool& quit) override;
  void Render(const core::Engine& engine) override;
  bool lastFrameChanged() const override { return lastFrameChanged_; }
  bool Screenshot(const std::string& path, std::string& error) override;
  bool hasWindow() const override { return true; }

 private:
  struct Event {
    enum Kind { Press, Release, Move, Wheel, FingerDown, FingerMove, FingerUp, KeyPress, LetGo } kind;
    core::MouseButton button = core::MouseButton::Left;
    int finger = 0;
    core::vec2 pixel{0.0f};  // drawing-buffer pixels, origin bottom left
    float turns = 0;
    core::Key key = core::Key::Count;
  };

  WebBackend() = default;
  bool Init(const std::string& canvas, const std::string& assetRoot, std::string& error);
  void Listen();
  // Canvas CSS pixels to drawing-buffer pixels, y up.
  core::vec2 ToPixels(double cssX, double cssY) const;
  // Keeps the drawing buffer at the laid-out size times the device pixel ratio.
  void FitCanvas();
  void Queue(Event event) { events_.push_back(event); }

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnWheel(int type, const EmscriptenWheelEvent* e, void* self);
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL OnBlur(int type, const EmscriptenFocusEvent* e, void* self);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);

  std::string canvas_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  core::vec2 size_{1.0f};     // drawing buffer, pixels
  core::vec2 cssSize_{1.0f};  // laid out on the page, CSS pixels
  double canvasLeft_ = 0, canvasTop_ = 0;  // in the viewport, CSS pixels
  bool forceRedraw_ = true;
  bool lastFrameChanged_ = true;
  std::string assetRoot_;
  std::unique_ptr<WebRenderHost> host_;
  std::unique_ptr<render::Renderer> renderer_;
  std::vector<Event> events_;
  core::MouseFingers mouse_;
  double wheelPixels_ = 0;  // wheel travel not yet a whole zoom step
  std::vector<long> touchIds_;  // browser touch identifiers, by finger slot
};

}  // namespace web
