#pragma once
// Shows part of the back buffer without a swap (GLX_MESA_copy_sub_buffer). On a
// software rasterizer a still frame whose clock ticked then costs a copy of the
// clock's few pixels instead of a copy and a present of the whole window.

#include <memory>

namespace desktop {

class SubBufferPresent {
 public:
  // Null unless the current context is a GLX one that has the extension.
  static std::unique_ptr<SubBufferPresent> ForCurrentContext();
  // Copies the rectangle (GL pixels, origin bottom left) of the back buffer to the window.
  void Present(int x, int y, int width, int height);

 private:
  SubBufferPresent() = default;
};

}  // namespace desktop
