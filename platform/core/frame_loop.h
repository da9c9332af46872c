#pragma once
// Runs engine frames against a backend: fixed time step when headless, the
// real clock (with vsync or sleep) in a window.
//
// In a window the loop sleeps instead of stepping while nothing can change:
// once a frame showed the same picture as the one before and the engine says
// that no component changes anything for a while (Engine::NextChangeIn), it
// waits on window events until then. The next frame steps with the real time
// that passed, so every timer sees it; input wakes the loop at once, and the
// time slept is then stepped first, without the input, so that the frame that
// sees the press has an ordinary frame time.

#include <functional>
#include <optional>
#include <vector>
#include <string>

#include "platform/core/script.h"

namespace core {

class Backend;
class Engine;

// The loop's clock in a window run; tests give a fake one.
class LoopClock {
 public:
  virtual ~LoopClock() = default;
  virtual double Now() = 0;  // seconds
  virtual void Sleep(double seconds) = 0;
};

struct FrameLoopOptions {
  bool fixedStep = true;
  float fixedDt = 1.0f / 60.0f;
  long maxFrames = -1;  // -1: until quit
  std::string screenshotAtEnd;  // taken after the last frame
  ScriptPlayer* script = nullptr;
  // Called after each frame; return false to stop.
  std::function<bool(Engine&)> afterFrame;
  // Wait on input while nothing changes (window runs until quit, with no
  // script running). Off: one frame every fixedDt, as a benchmark wants.
  bool waitWhenStill = true;
  LoopClock* clock = nullptr;  // null: the steady clock
};

struct FrameLoopResult {
  long frames = 0;
  double seconds = 0;  // wall time
  long waits = 0;      // times the loop slept on input
  // The slowest frame's work (input, step, draw; no sleep) after the first,
  // which loads the scene: the stutter a player would see. 0 with one frame.
  double longestFrame = 0;  // seconds
  long longestFrameAt = 0;  // its number, counted from 1
  std::vector<std::string> problems;
};

FrameLoopResult RunFrameLoop(Engine& engine, const FrameLoopOptions& options);

// The pieces of one frame, for a loop that the platform drives (the browser's
// animation frames) to run frames as RunFrameLoop does.
// The backend's events, then the script's step; false when the run ends
// (the window closed, a quit was asked for).
bool FeedFrameInput(Engine& engine, const FrameLoopOptions& options);
// The engine's frame with that frame time, counted; false when afterFrame says stop.
bool StepFrame(Engine& engine, const FrameLoopOptions& options, float dt, FrameLoopResult& result);
// The end of a run: the screenshot asked for, the script's problems.
void FinishFrameLoop(Engine& engine, const FrameLoopOptions& options, FrameLoopResult& result);
// A stall (a window drag, a debugger, a hidden page) counts as one frame this long at most.
inline constexpr double kLongestFrame = 0.1;

// Seconds the loop may sleep on input after this frame: 0 when the picture
// just changed or something changes within a frame; at most kLongestWait.
double StillWait(const Engine& engine, double frameTime);
inline constexpr double kLongestWait = 5.0;

}  // namespace core
