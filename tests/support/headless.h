#pragma once
// Headless test harness: an engine on a null backend with a fixed seed and a
// fixed time step, the log captured, every static reset, and helpers to feed
// touches, keys and presses and to step frames.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/engine.h"

namespace testing_support {

// Keeps the names of the sounds played, in order, and plays nothing.
class RecordingAudio : public core::Audio {
 public:
  std::vector<std::string> played;
  void Play(std::string_view name) override {
    if (!muted_) played.emplace_back(name);
  }
  void SetMuted(bool muted) override { muted_ = muted; }
  bool muted() const override { return muted_; }
  // The sounds played since the last call.
  std::vector<std::string> Take() { return std::exchange(played, {}); }

 private:
  bool muted_ = false;
};

class Headless {
 public:
  explicit Headless(core::vec2 screen = {1280, 720}, std::uint64_t seed = 1, float dt = 1.0f / 60.0f);
  ~Headless();

  core::Engine& engine() { return *engine_; }
  core::NullBackend& backend() { return backend_; }
  core::Log& log() { return engine_->log(); }
  // Sounds are recorded, never played.
  RecordingAudio& audio() { return *audio_; }
  float dt() const { return dt_; }

  // Steps n frames with the fixed time step.
  void Step(int frames = 1);
  // Steps until the condition holds (checked after each frame); false if it
  // never did within maxFrames.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames = 10000);
  // Steps for at least the given seconds of engine time.
  void StepSeconds(float seconds);

  // Input, applied at the next frame.
  void Touch(int finger, core::vec2 pixel) { engine_->input().FingerDown(finger, pixel); }
  void Move(int finger, core::vec2 pixel) { engine_->input().FingerMove(finger, pixel); }
  void Lift(int finger) { engine_->input().FingerUp(finger); }
  void Key(core::Key key) { engine_->input().KeyDown(key); }
  // Press and release on a pixel over two frames.
  void Tap(core::vec2 pixel, int finger = 0);

  bool LogHas(std::string_view line) const;
  int LogCount(std::string_view prefix) const { return engine_->log().CountStartingWith(prefix); }

 private:
  core::NullBackend backend_;
  std::unique_ptr<core::Engine> engine_;
  RecordingAudio* audio_ = nullptr;
  float dt_;
};

}  // namespace testing_support
