#pragma once
// What only the X server knows right about our GLX window, where SDL runs on X11.
//
// Its real size: SDL reports a fullscreen switch as done at once, but the window
// manager makes it later, and without one it never happens, so SDL's size can be
// one the window does not have.
//
// Showing part of the back buffer without a swap (GLX_MESA_copy_sub_buffer): on a
// software rasterizer a still frame whose clock ticked then costs a copy of the
// clock's few pixels instead of a copy and a present of the whole window. X may
// still refuse a copy; that costs a whole swap, never the game.

#include <memory>

#include <glm/glm.hpp>

namespace desktop {

class GlxWindow {
 public:
  // Null unless SDL runs on X11 and a GLX context is current on the window.
  // partialPresent: use GLX_MESA_copy_sub_buffer where the context has it.
  static std::unique_ptr<GlxWindow> ForCurrentContext(bool partialPresent);
  ~GlxWindow();
  GlxWindow(const GlxWindow&) = delete;
  GlxWindow& operator=(const GlxWindow&) = delete;

  // The drawable's size as the X server has it; false when it cannot tell.
  bool RealSize(glm::ivec2& size) const;
  bool canPresentPart() const { return canPresentPart_; }
  // Copies the rectangle (GL pixels, origin bottom left) of the back buffer of a
  // drawable of the given size to the window. False, with partial presents off
  // from then on if X refused it, when nothing may have been shown: swap whole.
  bool PresentPart(glm::ivec4 rect, glm::ivec2 drawableSize);

 private:
  struct Handles;
  explicit GlxWindow(std::unique_ptr<Handles> handles, bool canPresentPart);

  std::unique_ptr<Handles> handles_;
  bool canPresentPart_ = false;
};

}  // namespace desktop
