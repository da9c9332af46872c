#include "platform/core/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/backend.h"
#include "platform/core/engine.h"

namespace core {

namespace {

// Wake a little after a timer is due, so that its countdown has surely run out.
constexpr double kWakeMargin = 0.002;

class SteadyClock : public LoopClock {
 public:
  double Now() override { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
  void Sleep(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
};

// Real frame time: what passed since the last frame, a stall cut short, but
// never the time the loop chose to sleep.
float FrameTime(double elapsed, double slept) {
  return static_cast<float>(std::clamp(elapsed, 0.0, kLongestFrame + slept));
}

}  // namespace

double StillWait(const Engine& engine, double frameTime) {
  if (engine.backend().lastFrameChanged()) return 0;
  const double next = engine.NextChangeIn();
  if (next <= frameTime) return 0;
  return std::min(next, kLongestWait);
}

FrameLoopResult RunFrameLoop(Engine& engine, const FrameLoopOptions& options) {
  SteadyClock steady;
  LoopClock& clock = options.clock ? *options.clock : steady;
  FrameLoopResult result;
  const double started = clock.Now();
  double last = started;
  double slept = 0;  // seconds the loop chose to sleep since the last frame began
  const bool mayWait = !options.fixedStep && options.waitWhenStill && options.maxFrames < 0;
  const auto step = [&](float dt) { return StepFrame(engine, options, dt, result); };

  while (!engine.quitRequested() && (options.maxFrames < 0 || result.frames < options.maxFrames)) {
    const double frameStart = clock.Now();
    if (!FeedFrameInput(engine, options)) break;

    float dt = options.fixedDt;
    if (!options.fixedStep && result.frames > 0) dt = FrameTime(frameStart - last, slept);
    last = frameStart;
    slept = 0;
    if (!step(dt)) break;
    if (const double worked = clock.Now() - frameStart; result.frames > 1 && worked > result.longestFrame) {
      result.longestFrame = worked;
      result.longestFrameAt = result.frames;
    }
    if (options.fixedStep) continue;

    const bool scripted = options.script && !options.script->finished();
    if (const double wait = mayWait && !scripted ? StillWait(engine, options.fixedDt) : 0; wait > 0) {
      ++result.waits;
      slept = wait + kWakeMargin;
      // Woken by an event or by the timer, the time slept is stepped on its
      // own first, so the frame that sees the input has an ordinary frame
      // time: input can land just as the wait runs out, and a touch seen in
      // a frame of a whole second would be taken for one held that long.
      engine.backend().WaitForEvents(slept);
      const double now = clock.Now();
      if (now - last > options.fixedDt) {
        const float caughtUp = FrameTime(now - last, slept);
        last = now;
        slept = 0;
        if (!step(caughtUp)) break;
        continue;
      }
    }
    // Sleep out the rest of the frame rather than spin.
    const double spent = clock.Now() - frameStart;
    if (spent < options.fixedDt) clock.Sleep(options.fixedDt - spent);
  }

  FinishFrameLoop(engine, options, result);
  result.seconds = clock.Now() - started;
  return result;
}

bool FeedFrameInput(Engine& engine, const FrameLoopOptions& options) {
  bool quit = false;
  engine.backend().PollEvents(engine.input(), quit);
  if (quit) return false;
  if (options.script) options.script->BeforeFrame(engine);
  return !engine.quitRequested();
}

bool StepFrame(Engine& engine, const FrameLoopOptions& options, float dt, FrameLoopResult& result) {
  engine.Step(dt);
  ++result.frames;
  return !options.afterFrame || options.afterFrame(engine);
}

void FinishFrameLoop(Engine& engine, const FrameLoopOptions& options, FrameLoopResult& result) {
  if (!options.screenshotAtEnd.empty()) {
    std::string error;
    if (!engine.backend().Screenshot(options.screenshotAtEnd, error))
      result.problems.push_back("screenshot " + options.screenshotAtEnd + " not taken: " + error);
  }
  if (options.script)
    result.problems.insert(result.problems.end(), options.script->problems().begin(), options.script->problems().end());
}

}  // namespace core
