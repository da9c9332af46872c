#include "platform/desktop/x11_window.h"

// Ours before X's headers, whose macros (None, Button1...) would break them.
#include "platform/desktop/key_map.h"

#include <GL/glx.h>
#include <GL/glxext.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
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

// Whether the space-separated list names the extension, whole.
bool ListsExtension(const char* list, std::string_view extension) {
  for (std::string_view rest = list ? list : ""; !rest.empty();) {
    const std::size_t space = rest.find(' ');
    if (rest.substr(0, space) == extension) return true;
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  return false;
}

template <typename Function>
Function GlxFunction(const char* name) {
  return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// The display connection DisplayAreas opened before the window, kept for it:
// a second connection would cost the first frame its start-up again.
Display* sharedDisplay = nullptr;

Display* TakeDisplay() {
  Display* display = sharedDisplay ? sharedDisplay : XOpenDisplay(nullptr);
  sharedDisplay = nullptr;
  return display;
}

// SIGINT and SIGTERM: a flag for the next look at events, and a byte in a pipe
// to wake a wait.
std::atomic<bool> quitSignalled{false};
int signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  quitSignalled.store(true);
  if (signalPipe[1] >= 0) {
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = write(signalPipe[1], "q", 1);
    errno = saved;
  }
}

void DrainSignalPipe() {
  char bytes[16];
  while (signalPipe[0] >= 0 && read(signalPipe[0], bytes, sizeof bytes) > 0) {
  }
}

unsigned ModsHeld(unsigned state) {
  return ((state & ControlMask) != 0 ? kHeldCtrl : 0u) | ((state & ShiftMask) != 0 ? kHeldShift : 0u) |
         ((state & Mod1Mask) != 0 ? kHeldAlt : 0u) | ((state & Mod4Mask) != 0 ? kHeldSuper : 0u);
}

}  // namespace

namespace {

std::vector<DisplayArea> AreasOf(Display* d) {
  std::vector<DisplayArea> areas;
  const Window root = DefaultRootWindow(d);
  int event = 0, xerror = 0, major = 0, minor = 0;
  if (XRRQueryExtension(d, &event, &xerror) && XRRQueryVersion(d, &major, &minor) && (major > 1 || (major == 1 && minor >= 5))) {
    int count = 0;
    if (XRRMonitorInfo* monitors = XRRGetMonitors(d, root, True, &count)) {
      for (int i = 0; i < count; ++i) {
        const DisplayArea area{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
        // The primary monitor first: a window without a place is centred on it.
        if (monitors[i].primary) areas.insert(areas.begin(), area);
        else areas.push_back(area);
      }
      XRRFreeMonitors(monitors);
    }
  }
  if (areas.empty()) {
    const int screen = DefaultScreen(d);
    areas.push_back({0, 0, DisplayWidth(d, screen), DisplayHeight(d, screen)});
  }
  return areas;
}

}  // namespace

struct X11Window::Handles {
  Display* display = nullptr;
  Window window = 0;
  Colormap colormap = 0;
  GLXFBConfig config = nullptr;
  GLXContext context = nullptr, side = nullptr;
  PFNGLXCREATECONTEXTATTRIBSARBPROC createContext = nullptr;
  PFNGLXCOPYSUBBUFFERMESAPROC copySubBuffer = nullptr;
  int xinputOpcode = -1;  // -1: no touch events (no XInput 2.2)
  Atom protocols = 0, deleteWindow = 0, state = 0, stateFullscreen = 0, stateMaxVert = 0, stateMaxHorz = 0,
       stateHidden = 0, name = 0, icon = 0, pid = 0, utf8 = 0;

  GLXContext NewContext(GLXContext share) const {
    const int attributes[] = {GLX_CONTEXT_MAJOR_VERSION_ARB, 3, GLX_CONTEXT_MINOR_VERSION_ARB, 3, GLX_CONTEXT_PROFILE_MASK_ARB,
                              GLX_CONTEXT_CORE_PROFILE_BIT_ARB, None};
    // A driver without 3.3 core answers with an X error, not a null.
    ErrorTrap trap(display);
    GLXContext made = createContext(display, config, share, True, attributes);
    if (trap.Refused(true) && made) {
      glXDestroyContext(display, made);
      made = nullptr;
    }
    return made;
  }
};

X11Window::X11Window(std::unique_ptr<Handles> handles) : x_(std::move(handles)) {}

X11Window::~X11Window() {
  Display* d = x_->display;
  if (!d) return;
  if (x_->context) {
    glXMakeContextCurrent(d, None, None, nullptr);
    glXDestroyContext(d, x_->context);
  }
  if (x_->window) XDestroyWindow(d, x_->window);
  if (x_->colormap) XFreeColormap(d, x_->colormap);
  XCloseDisplay(d);
}

std::unique_ptr<X11Window> X11Window::Open(const WindowSpec& spec, std::string& error) {
  auto handles = std::make_unique<Handles>();
  handles->display = TakeDisplay();
  if (!handles->display) {
    const char* name = std::getenv("DISPLAY");
    error = std::string("video start-up failed: cannot open the X display \"") + (name ? name : "") + "\"";
    return nullptr;
  }
  std::unique_ptr<X11Window> window(new X11Window(std::move(handles)));
  if (!window->Create(spec, error)) return nullptr;
  QuitOnTerminationSignals();
  return window;
}

bool X11Window::Create(const WindowSpec& spec, std::string& error) {
  Display* d = x_->display;
  const int screen = DefaultScreen(d);
  const Window root = RootWindow(d, screen);
  int glxMajor = 0, glxMinor = 0;
  if (!glXQueryVersion(d, &glxMajor, &glxMinor) || glxMajor < 1 || (glxMajor == 1 && glxMinor < 3)) {
    error = "cannot open a window: the X server has no GLX 1.3";
    return false;
  }
  const char* extensions = glXQueryExtensionsString(d, screen);
  x_->createContext = GlxFunction<PFNGLXCREATECONTEXTATTRIBSARBPROC>("glXCreateContextAttribsARB");
  if (!ListsExtension(extensions, "GLX_ARB_create_context_profile") || !x_->createContext) {
    error = "cannot create an OpenGL 3.3 core context: GLX has no GLX_ARB_create_context_profile";
    return false;
  }
  // Double-buffered RGB with depth, single-sampled (the 3D frame is drawn
  // offscreen, multisampled there, and copied in so that UI-only changes skip it).
  const int wanted[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                        GLX_X_VISUAL_TYPE, GLX_TRUE_COLOR, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                        GLX_DEPTH_SIZE, 24, GLX_DOUBLEBUFFER, True, GLX_SAMPLE_BUFFERS, 0, None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(d, screen, wanted, &count);
  XVisualInfo* visual = nullptr;
  // An opaque window: a 24-bit visual, not a 32-bit one that a compositor would blend.
  for (int i = 0; i < count && !visual; ++i) {
    XVisualInfo* v = glXGetVisualFromFBConfig(d, configs[i]);
    if (v && v->depth == 24) {
      visual = v;
      x_->config = configs[i];
    } else if (v) {
      XFree(v);
    }
  }
  if (configs) XFree(configs);
  if (!visual) {
    error = "cannot open a window: no double-buffered 24-bit GL visual";
    return false;
  }

  int x = spec.x, y = spec.y;
  if (!spec.positioned) {
    const DisplayArea area = AreasOf(d).front();
    x = area.x + (area.width - spec.width) / 2;
    y = area.y + (area.height - spec.height) / 2;
  }
  x_->colormap = XCreateColormap(d, root, visual->visual, AllocNone);
  XSetWindowAttributes attributes{};
  attributes.colormap = x_->colormap;
  attributes.background_pixmap = None;  // no flash of a background before the first frame
  attributes.border_pixel = 0;
  attributes.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                          ButtonReleaseMask | PointerMotionMask | FocusChangeMask | PropertyChangeMask;
  x_->window = XCreateWindow(d, root, x, y, static_cast<unsigned>(spec.width), static_cast<unsigned>(spec.height), 0,
                             visual->depth, InputOutput, visual->visual, CWColormap | CWBackPixmap | CWBorderPixel | CWEventMask,
                             &attributes);
  XFree(visual);
  if (!x_->window) {
    error = "cannot open a window";
    return false;
  }
  size_ = {spec.width, spec.height};
  place_ = {x, y};

  const auto atom = [d](const char* name) { return XInternAtom(d, name, False); };
  x_->protocols = atom("WM_PROTOCOLS");
  x_->deleteWindow = atom("WM_DELETE_WINDOW");
  x_->state = atom("_NET_WM_STATE");
  x_->stateFullscreen = atom("_NET_WM_STATE_FULLSCREEN");
  x_->stateMaxVert = atom("_NET_WM_STATE_MAXIMIZED_VERT");
  x_->stateMaxHorz = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
  x_->stateHidden = atom("_NET_WM_STATE_HIDDEN");
  x_->name = atom("_NET_WM_NAME");
  x_->icon = atom("_NET_WM_ICON");
  x_->pid = atom("_NET_WM_PID");
  x_->utf8 = atom("UTF8_STRING");
  XSetWMProtocols(d, x_->window, &x_->deleteWindow, 1);

  // Title, class (the desktop id, so the desktop matches the window to its menu
  // entry), process and machine, and where the window goes.
  XStoreName(d, x_->window, spec.title.c_str());
  XChangeProperty(d, x_->window, x_->name, x_->utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(spec.title.data()),
                  static_cast<int>(spec.title.size()));
  std::string classId = spec.appId.empty() ? std::string("tessera") : spec.appId;
  XClassHint classHint{classId.data(), classId.data()};
  XSetClassHint(d, x_->window, &classHint);
  const long pid = static_cast<long>(getpid());
  XChangeProperty(d, x_->window, x_->pid, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    XTextProperty machine{reinterpret_cast<unsigned char*>(host), XA_STRING, 8, std::strlen(host)};
    XSetWMClientMachine(d, x_->window, &machine);
  }
  XSizeHints hints{};
  // Static gravity: the place asked and the place reported are both the
  // window's own, frame or not, so a remembered place comes back where it was.
  // "User" place and size: the player's (remembered, given or centred), which a
  // window manager keeps instead of fitting the window and its frame to the screen.
  hints.flags = USPosition | USSize | PWinGravity;
  hints.x = x, hints.y = y, hints.width = spec.width, hints.height = spec.height;
  hints.win_gravity = StaticGravity;
  XSetWMNormalHints(d, x_->window, &hints);
  // States the window manager is to give it as it maps the window.
  std::vector<Atom> states;
  if (spec.maximized) states.insert(states.end(), {x_->stateMaxVert, x_->stateMaxHorz});
  if (spec.fullscreen) states.push_back(x_->stateFullscreen);
  if (!states.empty())
    XChangeProperty(d, x_->window, x_->state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(states.data()),
                    static_cast<int>(states.size()));
  maximized_ = spec.maximized;
  fullscreen_ = spec.fullscreen;

  // Touch screens: fingers through XInput 2.2, where the server has it.
  int event = 0, xerror = 0, major = 2, minor = 2;
  if (XQueryExtension(d, "XInputExtension", &x_->xinputOpcode, &event, &xerror) && XIQueryVersion(d, &major, &minor) == Success &&
      (major > 2 || (major == 2 && minor >= 2))) {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_TouchBegin);
    XISetMask(bits, XI_TouchUpdate);
    XISetMask(bits, XI_TouchEnd);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(d, x_->window, &mask, 1);
  } else {
    x_->xinputOpcode = -1;
  }
  // A held key repeats as presses alone, not as release and press.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(d, True, &detectable);

  x_->context = x_->NewContext(nullptr);
  if (!x_->context) {
    error = "cannot create an OpenGL 3.3 core context: the driver refused one";
    return false;
  }
  if (!glXMakeContextCurrent(d, x_->window, x_->window, x_->context)) {
    error = "cannot create an OpenGL 3.3 core context: it cannot be made current";
    return false;
  }
  if (spec.partialPresent && ListsExtension(extensions, "GLX_MESA_copy_sub_buffer"))
    x_->copySubBuffer = GlxFunction<PFNGLXCOPYSUBBUFFERMESAPROC>("glXCopySubBufferMESA");
  canPresentPart_ = x_->copySubBuffer != nullptr;

  // Shown before the first frame is drawn, so that the first frame is seen.
  XMapWindow(d, x_->window);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  XEvent mapped;
  while (!XCheckTypedWindowEvent(d, x_->window, MapNotify, &mapped)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;  // a window manager that holds it back: go on drawing
    pollfd connection{ConnectionNumber(d), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left));
  }
  UpdatePlace();
  return true;
}

void* X11Window::GlFunction(const char* name) const {
  return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

void X11Window::SetSwapInterval(int interval) {
  Display* d = x_->display;
  const char* extensions = glXQueryExtensionsString(d, DefaultScreen(d));
  if (ListsExtension(extensions, "GLX_EXT_swap_control")) {
    if (auto set = GlxFunction<PFNGLXSWAPINTERVALEXTPROC>("glXSwapIntervalEXT")) set(d, x_->window, interval);
  } else if (ListsExtension(extensions, "GLX_MESA_swap_control")) {
    if (auto set = GlxFunction<PFNGLXSWAPINTERVALMESAPROC>("glXSwapIntervalMESA")) set(static_cast<unsigned>(interval));
  }
}

void X11Window::SetIcon(int width, int height, const std::vector<unsigned char>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return;
  // Width, height, then ARGB pixels, each in a long (format 32 means long in Xlib).
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<unsigned long> data;
  data.reserve(2 + pixels);
  data.push_back(static_cast<unsigned long>(width));
  data.push_back(static_cast<unsigned long>(height));
  for (std::size_t i = 0; i < pixels * 4; i += 4)
    data.push_back(static_cast<unsigned long>(rgba[i + 3]) << 24 | static_cast<unsigned long>(rgba[i]) << 16 |
                   static_cast<unsigned long>(rgba[i + 1]) << 8 | rgba[i + 2]);
  XChangeProperty(x_->display, x_->window, x_->icon, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
}

bool X11Window::NextEvent(WindowEvent& event) {
  if (quitSignalled.exchange(false)) {
    DrainSignalPipe();
    Push({});  // Type::Quit
  }
  while (queued_.empty() && XPending(x_->display) > 0) {
    XEvent xevent;
    XNextEvent(x_->display, &xevent);
    Translate(&xevent);
  }
  if (queued_.empty()) return false;
  event = queued_.front();
  queued_.pop_front();
  return true;
}

void X11Window::WaitForEvent(double seconds) {
  if (!queued_.empty() || quitSignalled.load() || XPending(x_->display) > 0) return;
  const int ms = static_cast<int>(std::ceil(std::clamp(seconds, 0.0, 3600.0) * 1000.0));
  pollfd fds[2] = {{ConnectionNumber(x_->display), POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
  // Readable may still be only a reply, not an event: the caller's next look tells.
  poll(fds, signalPipe[0] >= 0 ? 2 : 1, ms);
}

void X11Window::Translate(void* raw) {
  XEvent& e = *static_cast<XEvent*>(raw);
  WindowEvent out;
  switch (e.type) {
    case ClientMessage:
      if (e.xclient.message_type == x_->protocols && static_cast<Atom>(e.xclient.data.l[0]) == x_->deleteWindow) Push(out);
      break;
    case ConfigureNotify: {
      if (e.xconfigure.window != x_->window) break;
      const glm::ivec2 size{e.xconfigure.width, e.xconfigure.height};
      if (size != size_) {
        size_ = size;
        out.type = WindowEvent::Type::Resized;
        out.size = size;
        Push(out);
      }
      const glm::ivec2 before = place_;
      UpdatePlace();
      if (place_ != before || out.type == WindowEvent::Type::Resized) {
        out.type = WindowEvent::Type::Moved;
        Push(out);
      }
      break;
    }
    case ReparentNotify:
      UpdatePlace();
      break;
    case Expose:
      if (e.xexpose.count == 0) {
        out.type = WindowEvent::Type::Exposed;
        Push(out);
      }
      break;
    case MapNotify:
      out.type = WindowEvent::Type::Exposed;
      Push(out);
      break;
    case UnmapNotify:
      heldKeys_.clear();
      out.type = WindowEvent::Type::Left;
      Push(out);
      break;
    case FocusOut: {
      // Focus moving within the window, taken for a grab, or only the pointer's
      // (focus following the pointer, given to the window itself now) is not
      // leaving it; nor is focus that comes back in the same burst of events.
      if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab || e.xfocus.detail == NotifyInferior ||
          e.xfocus.detail == NotifyPointer)
        break;
      XEvent back;
      if (XCheckTypedWindowEvent(x_->display, x_->window, FocusIn, &back)) break;
      heldKeys_.clear();
      out.type = WindowEvent::Type::Left;
      Push(out);
      break;
    }
    case PropertyNotify:
      if (e.xproperty.atom == x_->state) ReadStates();
      break;
    case ButtonPress:
    case ButtonRelease: {
      const unsigned button = e.xbutton.button;
      out.at = {e.xbutton.x, e.xbutton.y};
      if (button == Button4 || button == Button5) {  // the wheel: one press a notch
        if (e.type == ButtonRelease) break;
        out.type = WindowEvent::Type::Wheel;
        out.wheel = button == Button4 ? 1.0f : -1.0f;
      } else if (button >= Button1 && button <= Button3) {
        out.type = e.type == ButtonPress ? WindowEvent::Type::ButtonDown : WindowEvent::Type::ButtonUp;
        out.button = static_cast<int>(button);
      } else {
        break;  // sideways wheel and extra buttons are not used
      }
      Push(out);
      break;
    }
    case MotionNotify:
      out.type = WindowEvent::Type::Motion;
      out.at = {e.xmotion.x, e.xmotion.y};
      Push(out);
      break;
    case KeyPress: {
      const unsigned code = e.xkey.keycode;
      if (std::find(heldKeys_.begin(), heldKeys_.end(), code) != heldKeys_.end()) break;  // a held key repeating
      heldKeys_.push_back(code);
      KeySym keysym = NoSymbol;
      char text[8];
      // The keysym as the layout and Shift make it ("z" or "Z", or another script's letter).
      XLookupString(&e.xkey, text, sizeof text, &keysym, nullptr);
      out.type = WindowEvent::Type::Key;
      out.keysym = keysym;
      out.held = ModsHeld(e.xkey.state);
      Push(out);
      break;
    }
    case KeyRelease:
      std::erase(heldKeys_, e.xkey.keycode);
      break;
    case GenericEvent: {
      if (e.xcookie.extension != x_->xinputOpcode || !XGetEventData(x_->display, &e.xcookie)) break;
      const auto* touch = static_cast<const XIDeviceEvent*>(e.xcookie.data);
      const int kind = e.xcookie.evtype;
      if (kind == XI_TouchBegin || kind == XI_TouchUpdate || kind == XI_TouchEnd) {
        out.type = kind == XI_TouchBegin ? WindowEvent::Type::TouchDown
                   : kind == XI_TouchEnd ? WindowEvent::Type::TouchUp
                                         : WindowEvent::Type::TouchMove;
        out.touch = static_cast<unsigned long>(touch->detail);
        out.touchAt = {static_cast<float>(touch->event_x), static_cast<float>(touch->event_y)};
        Push(out);
      }
      XFreeEventData(x_->display, &e.xcookie);
      break;
    }
    default:
      break;
  }
}

void X11Window::UpdatePlace() {
  // The window's own top left on the desktop, inside any frame.
  Window child = 0;
  int x = 0, y = 0;
  if (XTranslateCoordinates(x_->display, x_->window, DefaultRootWindow(x_->display), 0, 0, &x, &y, &child)) place_ = {x, y};
}

void X11Window::ReadStates() {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool maximizedVert = false, maximizedHorz = false, fullscreen = false, hidden = false;
  if (XGetWindowProperty(x_->display, x_->window, x_->state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
      data && type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      maximizedVert |= atoms[i] == x_->stateMaxVert;
      maximizedHorz |= atoms[i] == x_->stateMaxHorz;
      fullscreen |= atoms[i] == x_->stateFullscreen;
      hidden |= atoms[i] == x_->stateHidden;
    }
  }
  if (data) XFree(data);
  WindowEvent out;
  if (hidden) {
    heldKeys_.clear();
    out.type = WindowEvent::Type::Left;
    Push(out);
  }
  const bool maximized = maximizedVert && maximizedHorz;
  if (maximized == maximized_ && fullscreen == fullscreen_) return;
  out.type = WindowEvent::Type::Moved;
  out.maximizedJustNow = maximized && !maximized_;
  maximized_ = maximized;
  fullscreen_ = fullscreen;
  UpdatePlace();
  Push(out);
}

WindowStates X11Window::states() const { return {place_, size_, maximized_, fullscreen_}; }

void X11Window::SetFullscreen(bool on) {
  // Asked of the window manager; without one nothing happens and the window
  // keeps its size, which the next frames draw at.
  fullscreen_ = on;
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = x_->window;
  request.xclient.message_type = x_->state;
  request.xclient.format = 32;
  request.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
  request.xclient.data.l[1] = static_cast<long>(x_->stateFullscreen);
  request.xclient.data.l[3] = 1;  // asked by an application
  XSendEvent(x_->display, DefaultRootWindow(x_->display), False, SubstructureNotifyMask | SubstructureRedirectMask, &request);
  XFlush(x_->display);
}

void X11Window::SwapBuffers() { glXSwapBuffers(x_->display, x_->window); }

bool X11Window::PresentPart(glm::ivec4 rect) {
  if (!canPresentPart_) return false;
  // Mesa copies a rectangle outside the drawable as it is, and X refuses that.
  if (rect.x < 0 || rect.y < 0 || rect.z <= 0 || rect.w <= 0 || rect.x + rect.z > size_.x || rect.y + rect.w > size_.y) return false;
  ErrorTrap trap(x_->display);
  x_->copySubBuffer(x_->display, x_->window, rect.x, rect.y, rect.z, rect.w);
  if (!trap.Refused(true)) return true;
  canPresentPart_ = false;
  std::fprintf(stderr, "desktop: X refused to show part of a frame; whole frames from now on\n");
  return false;
}

bool X11Window::BeginSideContext() {
  x_->side = x_->NewContext(x_->context);
  if (!x_->side) return false;
  if (glXMakeContextCurrent(x_->display, x_->window, x_->window, x_->side)) return true;
  glXDestroyContext(x_->display, x_->side);
  x_->side = nullptr;
  glXMakeContextCurrent(x_->display, x_->window, x_->window, x_->context);
  return false;
}

void X11Window::EndSideContext() {
  glXMakeContextCurrent(x_->display, x_->window, x_->window, x_->context);
  glXDestroyContext(x_->display, x_->side);
  x_->side = nullptr;
}

void X11Window::QuitOnTerminationSignals() {
  if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) signalPipe[0] = signalPipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

std::vector<DisplayArea> DisplayAreas() {
  if (!sharedDisplay) sharedDisplay = XOpenDisplay(nullptr);
  return sharedDisplay ? AreasOf(sharedDisplay) : std::vector<DisplayArea>();
}

}  // namespace desktop
