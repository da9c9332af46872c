// Tessera: the one binary for playing, tests and tools. The backend is picked
// here: the desktop window when this build has one, else headless only.

#include "shell/app.h"
#include "shell/options.h"

#ifdef TESSERA_HAVE_DESKTOP
#include "platform/desktop/desktop_backend.h"
#endif

namespace {

std::unique_ptr<core::Backend> OpenWindow(const shell::Options& options, std::string& error) {
#ifdef TESSERA_HAVE_DESKTOP
  desktop::DesktopOptions window;
  window.width = options.width;
  window.height = options.height;
  window.fullscreen = options.fullscreen;
  window.vsync = options.benchFrames == 0;
  // A benchmark measures drawing, so still frames are drawn too.
  window.redrawEveryFrame = options.benchFrames > 0;
  return desktop::DesktopBackend::Create(window, error);
#else
  (void)options;
  error = "this build has no window; run with --headless";
  return nullptr;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const shell::ParseResult parsed = shell::ParseOptions(argc, argv);
  if (parsed.exitCode >= 0) return parsed.exitCode;
  return shell::RunApp(parsed.options, OpenWindow);
}
