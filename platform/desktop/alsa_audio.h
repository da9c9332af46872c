#pragma once
// The sound service through ALSA: the baked WAVs of a folder, each played by
// its file's stem ("Sounds/pick.wav" is "pick"), mixed as they overlap.
// libasound is opened only while the service is, so a machine without sound
// keeps no sound library mapped; the mixer thread sleeps while nothing plays.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/audio.h"

namespace desktop {

// Opens the default sound device and loads the sounds. Null with a reason when
// there are no sounds or no device to open (no sound library, no sound card).
std::unique_ptr<core::Audio> OpenAlsaAudio(const std::filesystem::path& soundFolder, std::string& error);

// The service on a named ALSA device, with a look at its mixer thread: ALSA's
// "null" device plays into nothing, so tests run the mixer without a sound card.
class AlsaAudio : public core::Audio {
 public:
  static constexpr const char* kThreadName = "sound mixer";  // as ps and top show it

  // Waits until every voice has played out and the mixer thread sleeps; false
  // when it did not within the time.
  virtual bool WaitIdle(std::chrono::milliseconds timeout) = 0;
  // Sample frames handed to the device so far, silence included.
  virtual long framesWritten() const = 0;
};

std::unique_ptr<AlsaAudio> OpenAlsaDevice(const std::filesystem::path& soundFolder, const char* device,
                                          std::string& error);

}  // namespace desktop
