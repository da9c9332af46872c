#include "platform/core/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/backend.h"
#include "platform/core/engine.h"

namespace core {

FrameLoopResult RunFrameLoop(Engine& engine, const FrameLoopOptions& options) {
  using Clock = std::chrono::steady_clock;
  FrameLoopResult result;
  const auto started = Clock::now();
  auto last = started;
  const auto frameBudget = std::chrono::duration<double>(options.fixedDt);

  while (!engine.quitRequested() && (options.maxFrames < 0 || result.frames < options.maxFrames)) {
    const auto frameStart = Clock::now();
    bool quit = false;
    engine.backend().PollEvents(engine.input(), quit);
    if (quit) break;
    if (options.script) options.script->BeforeFrame(engine);
    if (engine.quitRequested()) break;

    float dt = options.fixedDt;
    if (!options.fixedStep) {
      // Real time, but a stall (a window drag, a debugger) counts as one long frame at most.
      dt = std::clamp(std::chrono::duration<float>(frameStart - last).count(), 0.0f, 0.1f);
      if (result.frames == 0) dt = options.fixedDt;
    }
    last = frameStart;
    engine.Step(dt);
    ++result.frames;
    if (options.afterFrame && !options.afterFrame(engine)) break;

    if (!options.fixedStep) {
      // Sleep out the rest of the frame rather than spin.
      const auto spent = Clock::now() - frameStart;
      if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
    }
  }

  if (!options.screenshotAtEnd.empty()) {
    std::string error;
    if (!engine.backend().Screenshot(options.screenshotAtEnd, error))
      result.problems.push_back("screenshot " + options.screenshotAtEnd + " not taken: " + error);
  }
  if (options.script)
    result.problems.insert(result.problems.end(), options.script->problems().begin(), options.script->problems().end());
  result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  return result;
}

}  // namespace core
