// A bare GL window of the driver the game draws with, as glxgears would open
// it: the time from process start to its first shown frame is the floor under
// the game's own (scripts/measure prints both). It draws one cleared frame and exits.

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdio>

#include "platform/desktop/process_clock.h"

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "bench_bare_window: cannot open the X display\n");
    return 1;
  }
  const int screen = DefaultScreen(d);
  const int wanted[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                        GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_DEPTH_SIZE, 24, GLX_DOUBLEBUFFER, True, None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(d, screen, wanted, &count);
  XVisualInfo* visual = count > 0 ? glXGetVisualFromFBConfig(d, configs[0]) : nullptr;
  if (!visual) {
    std::fprintf(stderr, "bench_bare_window: no double-buffered GL visual\n");
    return 1;
  }
  const Window root = RootWindow(d, screen);
  XSetWindowAttributes attributes{};
  attributes.colormap = XCreateColormap(d, root, visual->visual, AllocNone);
  attributes.event_mask = StructureNotifyMask;
  const Window window = XCreateWindow(d, root, 0, 0, 1280, 720, 0, visual->depth, InputOutput, visual->visual,
                                      CWColormap | CWEventMask, &attributes);
  GLXContext context = glXCreateNewContext(d, configs[0], GLX_RGBA_TYPE, nullptr, True);
  XFree(configs);
  XFree(visual);
  if (!context || !glXMakeContextCurrent(d, window, window, context)) {
    std::fprintf(stderr, "bench_bare_window: the driver gave no context\n");
    return 1;
  }
  XMapWindow(d, window);
  XEvent event;
  do XNextEvent(d, &event);
  while (event.type != MapNotify);
  glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glXSwapBuffers(d, window);
  std::printf("bare GL window: first frame shown %ld ms after the process started\n", desktop::MillisecondsSinceStart());
  glXMakeContextCurrent(d, None, None, nullptr);
  glXDestroyContext(d, context);
  XDestroyWindow(d, window);
  XCloseDisplay(d);
  return 0;
}
