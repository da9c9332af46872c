#include "platform/desktop/glx_window.h"

#include <GL/glx.h>
#include <GL/glxext.h>
#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstring>
#include <string_view>

namespace desktop {

namespace {

// Xlib gives an error handler no user data: the trap in force is file state.
struct TrapState {
  unsigned long firstSerial = 0;
  bool refused = false;
  XErrorHandler previous = nullptr;
};
TrapState* activeTrap = nullptr;

int TrapError(Display* display, XErrorEvent* event) {
  if (activeTrap && event->serial >= activeTrap->firstSerial) {
    activeTrap->refused = true;
    return 0;
  }
  // Not ours: whoever handled errors before decides, as without the trap.
  return activeTrap && activeTrap->previous ? activeTrap->previous(display, event) : 0;
}

// Catches X errors of the requests sent while it lives, instead of Xlib's default
// handler ending the program.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    state_.firstSerial = NextRequest(display);
    state_.previous = XSetErrorHandler(TrapError);
    activeTrap = &state_;
  }
  ~ErrorTrap() {
    activeTrap = nullptr;
    XSetErrorHandler(state_.previous);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // Whether X refused a request sent meanwhile; waits for the server's answer
  // to all of them unless the last one already had a reply.
  bool Refused(bool waitForServer) {
    if (waitForServer) XSync(display_, False);
    return state_.refused;
  }

 private:
  Display* display_;
  TrapState state_;
};

// GLX's functions come from the GL library SDL opened (nothing links libGL),
// through its own glXGetProcAddressARB. Not through SDL's lookup: where SDL
// drives the window through EGL, that hands out GL dispatch stubs for glX names
// too, and a call to one goes astray.
using GlxLookup = decltype(&glXGetProcAddressARB);

GlxLookup OpenedGlxLookup() {
  void* library = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (!library) return nullptr;
  const auto lookup = reinterpret_cast<GlxLookup>(dlsym(library, "glXGetProcAddressARB"));
  dlclose(library);  // the reference this took; SDL keeps the library open with its own
  return lookup;
}

template <typename Function>
Function Lookup(GlxLookup lookup, const char* name) {
  return reinterpret_cast<Function>(lookup(reinterpret_cast<const GLubyte*>(name)));
}

// Whether the space-separated list names the extension, whole.
bool ListsExtension(const char* list, std::string_view extension) {
  for (std::string_view rest = list ? list : ""; !rest.empty();) {
    const std::size_t space = rest.find(' ');
    if (rest.substr(0, space) == extension) return true;
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  return false;
}

}  // namespace

struct GlxWindow::Handles {
  Display* display = nullptr;
  GLXDrawable drawable = 0;
  PFNGLXCOPYSUBBUFFERMESAPROC copySubBuffer = nullptr;
};

GlxWindow::GlxWindow(std::unique_ptr<Handles> handles, bool canPresentPart)
    : handles_(std::move(handles)), canPresentPart_(canPresentPart) {}

GlxWindow::~GlxWindow() = default;

std::unique_ptr<GlxWindow> GlxWindow::ForCurrentContext(bool partialPresent) {
  // GLX only exists under X11; SDL may still have made an EGL context there.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return nullptr;
  const GlxLookup lookup = OpenedGlxLookup();
  if (!lookup) return nullptr;
  const auto currentContext = Lookup<decltype(&glXGetCurrentContext)>(lookup, "glXGetCurrentContext");
  const auto currentDisplay = Lookup<decltype(&glXGetCurrentDisplay)>(lookup, "glXGetCurrentDisplay");
  const auto currentDrawable = Lookup<decltype(&glXGetCurrentDrawable)>(lookup, "glXGetCurrentDrawable");
  const auto queryExtensions = Lookup<decltype(&glXQueryExtensionsString)>(lookup, "glXQueryExtensionsString");
  if (!currentContext || !currentDisplay || !currentDrawable || !queryExtensions || !currentContext()) return nullptr;
  auto handles = std::make_unique<Handles>();
  handles->display = currentDisplay();
  handles->drawable = currentDrawable();
  if (!handles->display || !handles->drawable) return nullptr;
  if (partialPresent && ListsExtension(queryExtensions(handles->display, DefaultScreen(handles->display)), "GLX_MESA_copy_sub_buffer"))
    handles->copySubBuffer = Lookup<PFNGLXCOPYSUBBUFFERMESAPROC>(lookup, "glXCopySubBufferMESA");
  const bool copies = handles->copySubBuffer != nullptr;
  return std::unique_ptr<GlxWindow>(new GlxWindow(std::move(handles), copies));
}

bool GlxWindow::RealSize(glm::ivec2& size) const {
  // A GLX window drawable is the X window itself. XGetGeometry waits for its
  // reply, so an error for it has been seen when it returns.
  ErrorTrap trap(handles_->display);
  Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  const Status ok = XGetGeometry(handles_->display, handles_->drawable, &root, &x, &y, &width, &height, &border, &depth);
  if (trap.Refused(false) || !ok || width == 0 || height == 0) return false;
  size = {static_cast<int>(width), static_cast<int>(height)};
  return true;
}

bool GlxWindow::PresentPart(glm::ivec4 rect, glm::ivec2 drawableSize) {
  if (!canPresentPart_) return false;
  // Mesa copies a rectangle outside the drawable as it is, and X refuses that.
  if (rect.x < 0 || rect.y < 0 || rect.z <= 0 || rect.w <= 0 || rect.x + rect.z > drawableSize.x || rect.y + rect.w > drawableSize.y)
    return false;
  ErrorTrap trap(handles_->display);
  handles_->copySubBuffer(handles_->display, handles_->drawable, rect.x, rect.y, rect.z, rect.w);
  if (!trap.Refused(true)) return true;
  canPresentPart_ = false;
  SDL_Log("desktop: X refused to show part of a frame; whole frames from now on");
  return false;
}

}  // namespace desktop
