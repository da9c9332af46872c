#pragma once
// The desktop backend: an X11 window with an OpenGL 3.3 core context, mouse,
// keyboard and touch input, the renderer and screenshots.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/mouse_fingers.h"
#include "platform/desktop/freed_heap.h"
#include "platform/desktop/x11_window.h"

namespace render {
class Renderer;
}

namespace desktop {

class DesktopRenderHost;

// Where the window is and how: the place and size are those of the plain window
// (neither maximised nor fullscreen), so that leaving either gives them back.
struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  bool positioned = false;  // false: x and y are not known (the window opened maximised, centred)
  bool maximized = false, fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

struct DesktopOptions {
  int width = 1280, height = 720;
  bool positioned = false;  // false: centred on the display
  int x = 0, y = 0;
  bool maximized = false;
  bool fullscreen = false;
  bool vsync = true;
  int multisamples = 4;  // 0 or 1: none; software rasterizers always get none
  // Benchmarks: draw every frame even when nothing changed.
  bool redrawEveryFrame = false;
  std::string title = "Tessera";
  // Folder of the baked images and glyphs, whose glyph file is then opened at
  // start (a missing one fails Create); empty: the engine's Resources::assetRoot
  // when set, else "assets" next to the executable, opened with the first frame.
  std::string assetRoot;
  // The desktop id, as the window's class (X11) and app id (Wayland), so the
  // desktop matches the window to its menu entry.
  std::string appId;
  std::string iconFile;  // PNG for the window icon; none when empty or unreadable
  // Told where the window is whenever that changes, and once more as it closes.
  std::function<void(const WindowPlacement&)> onPlacementChanged;
};

class DesktopBackend : public core::Backend {
 public:
  // Null with a message naming what failed (glyph file, X display, window, GL context, GL version).
  static std::unique_ptr<DesktopBackend> Create(const DesktopOptions& options, std::string& error);
  ~DesktopBackend() override;

  core::vec2 ScreenSize() const override;
  void PollEvents(core::Input& input, bool& quit) override;
  // Draws and swaps only when what is shown differs from the last drawn frame.
  void Render(const core::Engine& engine) override;
  bool Screenshot(const std::string& path, std::string& error) override;
  bool hasWindow() const override { return true; }
  bool lastFrameChanged() const override { return lastFrameChanged_; }
  // Waits on the X connection, leaving the event queued for the next PollEvents.
  void WaitForEvents(double seconds) override;

  long framesDrawn() const { return framesDrawn_; }
  long framesSkipped() const { return framesSkipped_; }
  // Frames of which only a changed part of the UI was drawn and shown.
  long framesPartial() const { return framesPartial_; }
  int drawCalls() const;
  void ToggleFullscreen();

 private:
  DesktopBackend() = default;
  bool Init(const DesktopOptions& options, std::string& error);
  void UpdateSize();
  core::vec2 ToPixels(glm::vec2 window) const;
  const std::string& AssetRoot(const core::Engine& engine);
  void LinkInSideContext();
  void TrackPlacement(bool maximizedJustNow);
  void SetIcon(const std::string& file);
  void VerifyPartialFrame(glm::ivec4 rect);  // see verifyPartial_

  std::unique_ptr<X11Window> window_;
  std::unique_ptr<DesktopRenderHost> host_;
  std::unique_ptr<render::Renderer> renderer_;  // made by the first frame
  std::string assetRoot_;
  core::vec2 drawable_{1280, 720};
  const core::Engine* lastEngine_ = nullptr;
  bool forceRedraw_ = true;
  bool lastFrameChanged_ = true;
  bool redrawEveryFrame_ = false;
  int samples_ = 0;
  core::MouseFingers mouse_;
  long framesDrawn_ = 0, framesSkipped_ = 0, framesPartial_ = 0;
  std::function<void(const WindowPlacement&)> onPlacementChanged_;
  WindowPlacement placement_, previousPlain_;
  HeapReturnRule heapReturn_;
  // Checks: each partial frame is compared with the whole frame drawn after it
  // into the hidden back buffer, and the count of differing pixels logged.
  bool verifyPartial_ = false;
  bool programsLinked_ = false;  // in a side context, once (see LinkInSideContext)
};

}  // namespace desktop
