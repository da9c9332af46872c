#include "platform/web/web_loop.h"

#include <emscripten.h>

#include <algorithm>
#include <iostream>

#include "platform/core/engine.h"
#include "platform/web/web_prefs.h"

namespace web {

namespace {

struct Loop {
  core::Engine* engine = nullptr;
  core::FrameLoopOptions options;
  core::FrameLoopResult result;
  double last = -1;  // seconds, of the last frame stepped
};

void Frame(void* arg) {
  Loop& loop = *static_cast<Loop*>(arg);
  // Every preference write is stored before the game goes on.
  if (PrefWritesInFlight() > 0) return;
  const double now = emscripten_get_now() / 1000.0;
  float dt = loop.options.fixedDt;
  if (!loop.options.fixedStep && loop.last >= 0)
    dt = static_cast<float>(std::clamp(now - loop.last, 0.0, core::kLongestFrame));
  loop.last = now;
  core::Engine& engine = *loop.engine;
  const bool more = !engine.quitRequested() &&
                    (loop.options.maxFrames < 0 || loop.result.frames < loop.options.maxFrames) &&
                    core::FeedFrameInput(engine, loop.options) && core::StepFrame(engine, loop.options, dt, loop.result);
  if (more) return;
  emscripten_cancel_main_loop();
  core::FinishFrameLoop(engine, loop.options, loop.result);
  for (const auto& problem : loop.result.problems) std::cerr << "tessera: " << problem << std::endl;
  std::cerr << "tessera: the run ended after " << loop.result.frames << " frames" << std::endl;
}

}  // namespace

core::FrameLoopResult RunBrowserFrameLoop(core::Engine& engine, const core::FrameLoopOptions& options) {
  // Lives as long as the page: the browser calls Frame until the run ends.
  static Loop loop;
  loop.engine = &engine;
  loop.options = options;
  // 0 frames a second: the browser's own pace, requestAnimationFrame.
  emscripten_set_main_loop_arg(&Frame, &loop, 0, 1);
  return loop.result;  // not reached
}

}  // namespace web
