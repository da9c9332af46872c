#include "platform/desktop/sub_buffer_present.h"

#include <SDL.h>
#include <epoxy/glx.h>

#include <cstring>

namespace desktop {

std::unique_ptr<SubBufferPresent> SubBufferPresent::ForCurrentContext() {
  // GLX only exists under X11; SDL may still have made an EGL context there.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0 || !glXGetCurrentContext()) return nullptr;
  Display* display = glXGetCurrentDisplay();
  if (!display || !epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer")) return nullptr;
  return std::unique_ptr<SubBufferPresent>(new SubBufferPresent());
}

void SubBufferPresent::Present(int x, int y, int width, int height) {
  // The drawable is read each time: the context is current on the one window.
  glXCopySubBufferMESA(glXGetCurrentDisplay(), glXGetCurrentDrawable(), x, y, width, height);
}

}  // namespace desktop
