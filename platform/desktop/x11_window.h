#pragma once
// The desktop window: an X11 window with a GLX OpenGL 3.3 core context, its
// events as the game's backend wants them, and the window manager's states.
//
// Xlib and GLX directly, rather than a portable window library: those are what
// the GL driver already loads, and so the window costs the game next to nothing
// beyond a bare GL window. Other systems are other backends, as the browser is.
//
// Showing part of the back buffer without a swap (GLX_MESA_copy_sub_buffer): on a
// software rasterizer a still frame whose clock ticked then costs a copy of the
// clock's few pixels instead of a copy and a present of the whole window. X may
// still refuse a copy; that costs a whole swap, never the game.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace desktop {

// A connected display's area in desktop coordinates.
struct DisplayArea {
  int x = 0, y = 0, width = 0, height = 0;
};

struct WindowSpec {
  std::string title, appId;
  int width = 1280, height = 720;
  bool positioned = false;  // false: centred on the first display
  int x = 0, y = 0;
  bool maximized = false, fullscreen = false;
  bool partialPresent = true;  // use GLX_MESA_copy_sub_buffer where the context has it
};

struct WindowEvent {
  enum class Type {
    Quit,          // the window was closed, or the process asked to end
    Resized,       // size: the window's new size
    Moved,         // the window's place or its states (maximised, fullscreen) changed
    Exposed,       // what was shown may be lost: show a whole frame
    Left,          // the player left: focus lost, minimised or hidden
    ButtonDown,    // button 1 left, 2 middle, 3 right; at: where
    ButtonUp,
    Motion,
    Wheel,         // wheel: turns, positive away from the player
    TouchDown,     // touch: the touch's id; touchAt: where, sub-pixel
    TouchMove,
    TouchUp,
    Key,           // keysym and held (HeldMods of key_map.h); a held key's repeats are not sent
  };
  Type type = Type::Quit;
  glm::ivec2 at{0}, size{0};
  glm::vec2 touchAt{0.0f};
  int button = 0;
  float wheel = 0;
  unsigned long touch = 0;
  unsigned long keysym = 0;
  unsigned held = 0;
  bool maximizedJustNow = false;  // Moved: the window manager just maximised it
};

// Where the window is: its place on the desktop and the states the window manager gives it.
struct WindowStates {
  glm::ivec2 place{0}, size{0};
  bool maximized = false, fullscreen = false;
};

class X11Window {
 public:
  // Null with the reason when there is no X display, no GL 3.3 core context or no window.
  static std::unique_ptr<X11Window> Open(const WindowSpec& spec, std::string& error);
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  // The GL function by name, for the renderer's table; null when the driver has none.
  void* GlFunction(const char* name) const;
  void SetSwapInterval(int interval);
  // RGBA rows, top row first.
  void SetIcon(int width, int height, const std::vector<unsigned char>& rgba);

  // The next queued event; false when none is queued.
  bool NextEvent(WindowEvent& event);
  // Waits until an event is queued or the seconds pass.
  void WaitForEvent(double seconds);

  glm::ivec2 size() const { return size_; }
  WindowStates states() const;
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }

  void SwapBuffers();
  bool canPresentPart() const { return canPresentPart_; }
  // Copies the rectangle (GL pixels, origin bottom left) of the back buffer to
  // the window. False, with partial presents off from then on if X refused it,
  // when nothing may have been shown: swap whole.
  bool PresentPart(glm::ivec4 rect);

  // Runs work in a short-lived second context that shares the window context's
  // objects, then makes the window's context current again. False when no
  // second context could be made (work did not run).
  template <typename Work>
  bool InSideContext(Work&& work) {
    if (!BeginSideContext()) return false;
    work();
    EndSideContext();
    return true;
  }

  // Turns SIGINT and SIGTERM into a Quit event, as a close of the window.
  static void QuitOnTerminationSignals();

 private:
  struct Handles;
  explicit X11Window(std::unique_ptr<Handles> handles);
  bool Create(const WindowSpec& spec, std::string& error);
  void Translate(void* xevent);
  void Push(WindowEvent event) { queued_.push_back(event); }
  void ReadStates();
  void UpdatePlace();
  bool BeginSideContext();
  void EndSideContext();

  std::unique_ptr<Handles> x_;
  glm::ivec2 size_{0}, place_{0};
  bool maximized_ = false, fullscreen_ = false;
  bool canPresentPart_ = false;
  std::vector<unsigned> heldKeys_;  // keycodes down, to tell a repeat from a press
  std::deque<WindowEvent> queued_;  // one X event can make more than one of ours
};

// The connected displays, asked before the window opens: one per monitor where
// X reports monitors, else the whole screen; empty when there is no X display.
std::vector<DisplayArea> DisplayAreas();

}  // namespace desktop
