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
  std::function<void(const core::FrameLoopResult&)> onEnd;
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
  std::cerr << "tessera: the run ended after " << loop.result.frames << " frames" << std::endl;
  const auto onEnd = std::move(loop.onEnd);
  const core::FrameLoopResult result = loop.result;
  delete &loop;
  if (onEnd) onEnd(result);
}

}  // namespace

void RunBrowserFrames(core::Engine& engine, const core::FrameLoopOptions& options,
                      std::function<void(const core::FrameLoopResult&)> onEnd) {
  auto* loop = new Loop{&engine, options, std::move(onEnd), {}, -1};
  // 0 frames a second: the browser's own pace, requestAnimationFrame. main()
  // goes on and returns; the page keeps the module and its frames.
  emscripten_set_main_loop_arg(&Frame, loop, 0, 0);
}

}  // namespace web
