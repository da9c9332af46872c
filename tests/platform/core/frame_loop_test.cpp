#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "tests/support/headless.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Time that only moves when the loop sleeps or waits.
class FakeClock : public core::LoopClock {
 public:
  double now = 0;
  double Now() override { return now; }
  void Sleep(double seconds) override { now += seconds; }
};

// A window whose picture holds still unless told, and whose only input is
// one press at a set moment, which wakes a wait at once.
class FakeWindow : public core::NullBackend {
 public:
  explicit FakeWindow(FakeClock& clock) : clock_(clock) {}
  bool lastFrameChanged() const override { return pictureMoves; }
  void WaitForEvents(double seconds) override {
    waits.push_back(seconds);
    if (pressAt >= 0 && !pressMissedByWait && clock_.now + seconds >= pressAt) clock_.now = std::max(clock_.now, pressAt);
    else clock_.now += seconds;
  }
  void PollEvents(core::Input& input, bool&) override {
    if (pressAt < 0 || clock_.now < pressAt) return;
    input.FingerDown(0, {10, 10});
    pressAt = -1;
  }
  bool pictureMoves = false;
  double pressAt = -1;
  // The press lands just as the wait runs out: the wait ends as timed out,
  // and the press is there for the next look at the queue.
  bool pressMissedByWait = false;
  std::vector<double> waits;

 private:
  FakeClock& clock_;
};

// A timer like the game's: counts down by the frame time, says how long it has left.
class Countdown : public core::Component {
 public:
  float left = 0.4f;
  float firedAt = -1;  // engine time
  void OnFrame() override {
    if (left <= 0) return;
    left -= engine().deltaTime();
    if (left <= 0) firedAt = engine().time();
  }
  float NextChangeIn() const override { return left > 0 ? left : kNoTimedChange; }
};

// Notes the frame that first saw a touch.
class PressWatcher : public core::Component {
 public:
  float seenAt = -1, seenDt = -1;
  void OnFrame() override {
    if (seenAt >= 0 || engine().input().touchCount() == 0) return;
    seenAt = engine().time();
    seenDt = engine().deltaTime();
  }
  float NextChangeIn() const override { return kNoTimedChange; }
};

// Counts as changing: it does not say otherwise.
class Unsaid : public core::Component {};

struct WindowRun {
  FakeClock clock;
  FakeWindow window{clock};
  core::Engine engine{window};
  core::FrameLoopOptions options;
  WindowRun() {
    options.fixedStep = false;
    options.clock = &clock;
    options.afterFrame = [this](core::Engine&) { return clock.now < 1.0; };
  }
  core::FrameLoopResult Go() { return core::RunFrameLoop(engine, options); }
};

TEST(StillLoop, ATimerDueIn0_4sFiresOnTimeWhileTheLoopWaits) {
  WindowRun run;
  auto& timer = run.engine.CreateObject("Timer").AddComponent<Countdown>();
  long framesWhenFired = -1;
  run.options.afterFrame = [&](core::Engine&) {
    if (timer.firedAt >= 0 && framesWhenFired < 0) framesWhenFired = run.engine.frameCount();
    return run.clock.now < 1.0;
  };
  const core::FrameLoopResult result = run.Go();

  EXPECT_GE(timer.firedAt, 0.4f);
  EXPECT_LE(timer.firedAt, 0.4f + 0.01f);
  // Two frames and one wait up to the timer, where a loop at 60 Hz takes 24.
  EXPECT_LE(framesWhenFired, 3);
  ASSERT_FALSE(run.window.waits.empty());
  EXPECT_NEAR(run.window.waits.front(), 0.4 - kFrame, 0.005);
  // Nothing is due after it: the loop sleeps out the rest of the second in long waits.
  EXPECT_LT(result.frames, 8);
}

TEST(StillLoop, InputWakesTheWaitAndTheTimeSleptIsSteppedBeforeTheInputFrame) {
  WindowRun run;
  auto& timer = run.engine.CreateObject("Timer").AddComponent<Countdown>();
  auto& watcher = run.engine.CreateObject("Watcher").AddComponent<PressWatcher>();
  run.window.pressAt = 0.1;
  run.Go();

  // Engine time had caught up with the 0.1 s slept when the press was seen,
  // in a frame of no more than an ordinary frame time.
  EXPECT_NEAR(watcher.seenAt, 0.1 + kFrame, 0.005);
  EXPECT_LE(watcher.seenDt, kFrame + 1e-6);
  EXPECT_GE(timer.firedAt, 0.4f);
  EXPECT_LE(timer.firedAt, 0.4f + kFrame + 0.005f);
}

TEST(StillLoop, APressThatLandsAsTheWaitRunsOutIsSeenInAnOrdinaryFrame) {
  WindowRun run;
  auto& timer = run.engine.CreateObject("Timer").AddComponent<Countdown>();
  auto& watcher = run.engine.CreateObject("Watcher").AddComponent<PressWatcher>();
  run.window.pressAt = 0.3;
  run.window.pressMissedByWait = true;
  run.Go();

  // The wait up to the timer is stepped before the press is looked at.
  EXPECT_GE(timer.firedAt, 0.4f);
  EXPECT_LE(timer.firedAt, 0.4f + 0.01f);
  EXPECT_GE(watcher.seenAt, timer.firedAt);
  EXPECT_LE(watcher.seenDt, kFrame + 1e-6);
}

TEST(StillLoop, WhatKeepsTheLoopSteppingEveryFrame) {
  struct Case {
    const char* what;
    std::function<void(WindowRun&)> set;
  };
  const Case cases[] = {
      {"a component that does not say", [](WindowRun& r) { r.engine.CreateObject("U").AddComponent<Unsaid>(); }},
      {"a picture that changes", [](WindowRun& r) { r.window.pictureMoves = true; }},
      {"a fixed time step (headless, benchmarks)", [](WindowRun& r) { r.options.fixedStep = true; }},
      {"a frame count to run", [](WindowRun& r) { r.options.maxFrames = 30; }},
      {"no waiting asked", [](WindowRun& r) { r.options.waitWhenStill = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowRun run;
    run.engine.CreateObject("Timer").AddComponent<Countdown>().left = 10;
    long frames = 0;
    run.options.afterFrame = [&](core::Engine&) { return ++frames < 30; };
    c.set(run);
    run.Go();
    EXPECT_TRUE(run.window.waits.empty());
    EXPECT_EQ(frames, 30);
  }
}

TEST(StillLoop, EngineCountsSceneLoadsNewComponentsInputAndDelayedDestroysAsDue) {
  testing_support::Headless h;
  core::Engine& e = h.engine();
  EXPECT_EQ(e.NextChangeIn(), core::Component::kNoTimedChange);

  e.CreateObject("Timer").AddComponent<Countdown>();
  EXPECT_EQ(e.NextChangeIn(), 0) << "a component yet to start steps at once";
  h.Step();
  EXPECT_NEAR(e.NextChangeIn(), 0.4f - h.dt(), 1e-5f);

  e.Destroy(&e.CreateObject("Doomed"), 0.2f);
  EXPECT_NEAR(e.NextChangeIn(), 0.2f, 1e-5f);

  h.Touch(0, {5, 5});
  EXPECT_EQ(e.NextChangeIn(), 0) << "queued input";
  h.Step();
  EXPECT_EQ(e.NextChangeIn(), 0) << "a finger held down";
  h.Lift(0);
  h.Step(2);
  EXPECT_GT(e.NextChangeIn(), 0);

  e.RegisterScene("Next", [](core::Engine&) {});
  e.LoadScene("Next");
  EXPECT_EQ(e.NextChangeIn(), 0) << "a scene load waits";
}

}  // namespace

TEST(FrameLoop, TheLongestFrameIsTheSlowestAfterTheFirst) {
  FakeClock clock;
  core::NullBackend backend;
  core::Engine engine{backend};
  core::FrameLoopOptions options;
  options.clock = &clock;
  options.maxFrames = 6;
  // Frame work in seconds, one entry a frame: the first loads its scene.
  const double work[] = {0.5, 0.004, 0.006, 0.030, 0.005, 0.004};
  int frame = 0;
  options.afterFrame = [&](core::Engine&) {
    clock.now += work[frame++];
    return true;
  };
  const core::FrameLoopResult result = core::RunFrameLoop(engine, options);
  EXPECT_EQ(result.frames, 6);
  EXPECT_NEAR(result.longestFrame, 0.030, 1e-9);
  EXPECT_EQ(result.longestFrameAt, 4);

  // One frame: nothing after the first to count.
  options.maxFrames = 1;
  frame = 0;
  const core::FrameLoopResult one = core::RunFrameLoop(engine, options);
  EXPECT_EQ(one.longestFrameAt, 0);
  EXPECT_EQ(one.longestFrame, 0);
}
