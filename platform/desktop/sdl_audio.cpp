/*
 * Loads a folder of WAVs into memory, converted once to the output format, and mixes those playing
 * inside SDL's audio callback. Open fills the sound table before it starts the device, and the
 * table stays unchanged after that, so voices can point into it. The voice list is shared with the
 * audio thread: Play and SetMuted change it under the device lock, while Fill advances each voice
 * and drops the finished ones.
 */
#include "platform/desktop/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace desktop {

namespace {

constexpr int kRate = 44100;
// A few sounds at once are plenty; a burst beyond that drops the oldest.
constexpr std::size_t kVoices = 8;

using Samples = std::vector<std::int16_t>;

// Any WAV SDL reads, as 16-bit mono at the device's rate; empty when it cannot.
Samples LoadWav(const std::filesystem::path& path) {
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.string().c_str(), &format, &buffer, &length)) return {};
  SDL_AudioCVT cvt;
  Samples samples;
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, 1, kRate) >= 0) {
    // SDL converts in place and may need more room on the way than the input takes, so the buffer
    // is len_mult times the loaded data.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
      // The conversion sets len_cvt; when none was needed the data keeps its loaded length.
      const int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
      samples.resize(static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
      std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    }
  }
  SDL_FreeWAV(buffer);
  return samples;
}

class SdlAudio : public core::Audio {
 public:
  ~SdlAudio() override {
    // Closing the device ends the callback, which reads the members, before they are destroyed.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    // With ec, a folder that cannot be opened gives no entries instead of throwing, and ends in
    // the "no sounds" error below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      if (entry.path().extension() == ".wav")
        if (Samples s = LoadWav(entry.path()); !s.empty()) sounds_[entry.path().stem().string()] = std::move(s);
    if (sounds_.empty()) {
      error = "no sounds in " + folder.string();
      return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("no sound driver: ") + SDL_GetError();
      return false;
    }
    started_ = true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms between a tap and its sound
    want.callback = &SdlAudio::Fill;
    want.userdata = this;
    // The last 0 allows no change of format: SDL converts for the hardware, so Fill can count on
    // 16-bit mono at kRate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
      error = std::string("no sound device: ") + SDL_GetError();
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Play(std::string_view name) override {
    if (muted_) return;
    const auto it = sounds_.find(name);
    if (it == sounds_.end()) return;
    // Fill walks voices_ on another thread, and erase or push_back would move the elements under
    // it.
    SDL_LockAudioDevice(device_);
    if (voices_.size() == kVoices) voices_.erase(voices_.begin());
    voices_.push_back({&it->second, 0});
    SDL_UnlockAudioDevice(device_);
  }

  void SetMuted(bool muted) override {
    muted_ = muted;
    if (!muted) return;
    SDL_LockAudioDevice(device_);
    voices_.clear();
    SDL_UnlockAudioDevice(device_);
  }
  bool muted() const override { return muted_; }

 private:
  struct Voice {
    const Samples* samples;
    std::size_t at;
  };

  // On SDL's audio thread, with the device locked.
  static void Fill(void* self, Uint8* stream, int bytes) {
    auto& audio = *static_cast<SdlAudio*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    for (std::size_t i = 0; i < count; ++i) {
      int sum = 0;
      for (Voice& v : audio.voices_)
        if (v.at < v.samples->size()) sum += (*v.samples)[v.at++];
      // Summed as int because loud voices together exceed 16 bits: 30000 + 10000 = 40000 is held
      // at 32767 instead of wrapping to a negative value.
      out[i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }
    std::erase_if(audio.voices_, [](const Voice& v) { return v.at >= v.samples->size(); });
  }

  SDL_AudioDeviceID device_ = 0;
  std::map<std::string, Samples, std::less<>> sounds_;
  std::vector<Voice> voices_;
  bool muted_ = false;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<core::Audio> OpenSdlAudio(const std::filesystem::path& soundFolder, std::string& error) {
  auto audio = std::make_unique<SdlAudio>();
  if (!audio->Open(soundFolder, error)) return nullptr;
  return audio;
}

}  // namespace desktop
