#pragma once
// The sound service: short sounds played by name ("pick"). The desktop backend
// plays the baked sounds through the sound device; where there is none, and in
// headless runs and tests, SilentAudio stands in and plays nothing.

#include <string_view>

namespace core {

class Audio {
 public:
  virtual ~Audio() = default;
  // Starts the sound and returns at once; sounds overlap. A name that has no
  // sound plays nothing, and so does a muted service.
  virtual void Play(std::string_view name) = 0;
  virtual void SetMuted(bool muted) = 0;
  virtual bool muted() const = 0;
};

class SilentAudio : public Audio {
 public:
  void Play(std::string_view) override {}
  void SetMuted(bool muted) override { muted_ = muted; }
  bool muted() const override { return muted_; }

 private:
  bool muted_ = false;
};

}  // namespace core
