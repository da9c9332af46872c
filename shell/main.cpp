// Tessera: the one binary for playing, tests and tools. The backend is picked
// here: the page's canvas in the browser build, the desktop window when this
// build has one, else headless only.

#include "platform/core/audio.h"
#include "shell/app.h"
#include "shell/options.h"

#if defined(__EMSCRIPTEN__)
#include "platform/web/web_audio.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_loop.h"
#elif defined(TESSERA_HAVE_DESKTOP)
#include <iostream>

#include "platform/desktop/alsa_audio.h"
#include "platform/desktop/desktop_backend.h"
#include "shell/build_info.h"
#include "shell/window_state.h"
#endif

namespace {

std::unique_ptr<core::Backend> OpenWindow(const shell::Options& options, const std::filesystem::path& dataDir,
                                          std::string& error) {
#if defined(__EMSCRIPTEN__)
  (void)options;
  return web::WebBackend::Create("#canvas", dataDir.string(), error);
#elif defined(TESSERA_HAVE_DESKTOP)
  std::vector<shell::ScreenRect> displays;
  for (const desktop::DisplayArea& d : desktop::DisplayAreas()) displays.push_back({d.x, d.y, d.width, d.height});
  const std::filesystem::path statePath = shell::DefaultWindowStatePath();
  const shell::WindowStateRead stored = shell::ReadWindowState(statePath);
  if (!stored.warning.empty()) std::cerr << "tessera: warning: " << stored.warning << '\n';
  const shell::WindowPlan plan = shell::PlanWindow(options, stored.state, displays);

  desktop::DesktopOptions window;
  window.width = plan.open.width;
  window.height = plan.open.height;
  window.positioned = plan.open.hasPosition;
  window.x = plan.open.x;
  window.y = plan.open.y;
  window.maximized = plan.open.maximized;
  window.fullscreen = plan.open.fullscreen;
  window.appId = shell::kAppId;
  window.assetRoot = dataDir.string();
  window.iconFile = (dataDir / "Icon" / "tessera_128.png").string();
  if (plan.remember) {
    auto keeper = std::make_shared<shell::WindowStateKeeper>(statePath, stored.state);
    window.onPlacementChanged = [keeper](const desktop::WindowPlacement& p) {
      keeper->Changed({.width = p.width, .height = p.height, .hasPosition = p.positioned, .x = p.x, .y = p.y,
                       .maximized = p.maximized, .fullscreen = p.fullscreen});
    };
  }
  window.vsync = options.benchFrames == 0;
  // A benchmark measures drawing, so still frames are drawn too.
  window.redrawEveryFrame = options.benchFrames > 0;
  return desktop::DesktopBackend::Create(window, error);
#else
  (void)options;
  (void)dataDir;
  error = "this build has no window; run with --headless";
  return nullptr;
#endif
}

std::unique_ptr<core::Audio> OpenAudio(const std::filesystem::path& dataDir, std::string& warning) {
#if defined(__EMSCRIPTEN__)
  return web::OpenWebAudio(dataDir / "Sounds", warning);
#elif defined(TESSERA_HAVE_DESKTOP)
  return desktop::OpenAlsaAudio(dataDir / "Sounds", warning);
#else
  (void)dataDir;
  warning = "this build has no sound";
  return nullptr;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const shell::ParseResult parsed = shell::ParseOptions(argc, argv);
  if (parsed.exitCode >= 0) return parsed.exitCode;
#if defined(__EMSCRIPTEN__)
  // The page outlives main(): the run is handed to the browser's frames and
  // finishes when they end. It stays with the page even then, so that its
  // canvas keeps showing the last frame.
  int status = 0;
  std::unique_ptr<shell::AppRun> run = shell::AppRun::Start(parsed.options, OpenWindow, OpenAudio, status);
  if (!run) return status;
  shell::AppRun* kept = run.release();
  web::RunBrowserFrames(kept->engine(), kept->loop(), [kept](const core::FrameLoopResult& ran) { kept->Finish(ran); });
  return 0;
#else
  return shell::RunApp(parsed.options, OpenWindow, OpenAudio);
#endif
}
