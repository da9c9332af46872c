#pragma once
// Runs engine frames against a backend: fixed time step when headless, the
// real clock (with vsync or sleep) in a window.

#include <functional>
#include <optional>
#include <vector>
#include <string>

#include "platform/core/script.h"

namespace core {

class Backend;
class Engine;

struct FrameLoopOptions {
  bool fixedStep = true;
  float fixedDt = 1.0f / 60.0f;
  long maxFrames = -1;  // -1: until quit
  std::string screenshotAtEnd;  // taken after the last frame
  ScriptPlayer* script = nullptr;
  // Called after each frame; return false to stop.
  std::function<bool(Engine&)> afterFrame;
};

struct FrameLoopResult {
  long frames = 0;
  double seconds = 0;  // wall time
  std::vector<std::string> problems;
};

FrameLoopResult RunFrameLoop(Engine& engine, const FrameLoopOptions& options);

}  // namespace core
