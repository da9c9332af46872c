/*
 * Builds an engine over a null backend and drives it frame by frame with a constant time step. The
 * statics are reset both before the engine is built and after it is destroyed, so each harness
 * starts from the same state.
 */
#include "tests/support/headless.h"

#include <algorithm>

#include "platform/core/statics.h"

namespace testing_support {

Headless::Headless(core::vec2 screen, std::uint64_t seed, float dt) : backend_(screen), dt_(dt) {
  core::ResetAllStatics();
  engine_ = std::make_unique<core::Engine>(backend_);
  engine_->random().Seed(seed);
  engine_->log().StartCapture();
  auto audio = std::make_unique<RecordingAudio>();
  // The engine takes ownership below; this plain pointer stays usable only while the engine keeps
  // the recorder.
  audio_ = audio.get();
  engine_->SetAudio(std::move(audio));
}

Headless::~Headless() {
  engine_.reset();
  // No test sees another's leftovers.
  core::ResetAllStatics();
}

void Headless::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Step(dt_);
}

bool Headless::StepUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    engine_->Step(dt_);
    if (condition()) return true;
  }
  return false;
}

void Headless::StepSeconds(float seconds) {
  // Half a step of slack absorbs rounding in the summed time: one second at 1/60 aims for 59.5
  // steps, so the loop ends after the 60th.
  const double end = engine_->timeAsDouble() + seconds - dt_ * 0.5;
  while (engine_->timeAsDouble() < end) engine_->Step(dt_);
}

void Headless::Tap(core::vec2 pixel, int finger) {
  Touch(finger, pixel);
  Step();
  Lift(finger);
  Step();
}

bool Headless::LogHas(std::string_view line) const {
  const auto& lines = engine_->log().captured();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace testing_support
