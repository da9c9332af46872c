#include "platform/desktop/alsa_audio.h"

// For the types and signatures only: the functions come from dlsym.
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/desktop/wav_file.h"

namespace desktop {

namespace {

constexpr const char* kLibrary = "libasound.so.2";
// A few sounds at once are plenty; a burst beyond that drops the oldest.
constexpr std::size_t kVoices = 8;
constexpr unsigned kLatencyUs = 20000;  // about 20 ms between a tap and its sound

using Samples = std::vector<std::int16_t>;

// ALSA reports to stderr by default; the service says once why it has no
// sound, and a failing write stops the sound without a line per frame.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

// The libasound functions the service calls.
struct Alsa {
  void* library = nullptr;
  decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
  decltype(&snd_strerror) strerror = nullptr;
  decltype(&snd_pcm_open) open = nullptr;
  decltype(&snd_pcm_set_params) setParams = nullptr;
  decltype(&snd_pcm_get_params) getParams = nullptr;
  decltype(&snd_pcm_prepare) prepare = nullptr;
  decltype(&snd_pcm_writei) writei = nullptr;
  decltype(&snd_pcm_recover) recover = nullptr;
  decltype(&snd_pcm_drop) drop = nullptr;
  decltype(&snd_pcm_close) close = nullptr;
  decltype(&snd_config_update_free_global) freeConfig = nullptr;

  bool Load(std::string& error) {
    library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* why = dlerror();
      error = std::string("no sound library (") + kLibrary + "): " + (why ? why : "not found");
      return false;
    }
    const char* missing = nullptr;
    auto find = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      if (!function && !missing) missing = name;
    };
    find(setErrorHandler, "snd_lib_error_set_handler");
    find(strerror, "snd_strerror");
    find(open, "snd_pcm_open");
    find(setParams, "snd_pcm_set_params");
    find(getParams, "snd_pcm_get_params");
    find(prepare, "snd_pcm_prepare");
    find(writei, "snd_pcm_writei");
    find(recover, "snd_pcm_recover");
    find(drop, "snd_pcm_drop");
    find(close, "snd_pcm_close");
    find(freeConfig, "snd_config_update_free_global");
    if (missing) {
      error = std::string("no sound library (") + kLibrary + "): it lacks " + missing;
      dlclose(library);
      library = nullptr;
      return false;
    }
    setErrorHandler(&Quiet);
    return true;
  }

  // The configuration ALSA read lives in its heap; freed first, so that
  // nothing of the library is left behind once it is unmapped.
  void Unload() {
    if (!library) return;
    freeConfig();
    dlclose(library);
    library = nullptr;
  }
};

class AlsaService final : public AlsaAudio {
 public:
  ~AlsaService() override {
    if (thread_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stop_ = true;
      }
      wake_.notify_all();
      thread_.join();
    }
    if (pcm_) alsa_.close(pcm_);
    alsa_.Unload();
  }

  bool Open(const std::filesystem::path& folder, const char* device, std::string& error) {
    std::string firstError;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (entry.path().extension() != ".wav") continue;
      Samples samples;
      std::string why;
      if (!ReadWavFile(entry.path(), samples, why)) {
        if (firstError.empty()) firstError = why;
      } else if (!samples.empty()) {
        sounds_[entry.path().stem().string()] = std::move(samples);
      }
    }
    if (sounds_.empty()) {
      error = "no sounds in " + folder.string() + (firstError.empty() ? "" : " (" + firstError + ")");
      return false;
    }
    if (!alsa_.Load(error)) return false;
    int rc = alsa_.open(&pcm_, device, SND_PCM_STREAM_PLAYBACK, 0);
    if (rc >= 0)
      rc = alsa_.setParams(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kWavRate, 1, kLatencyUs);
    snd_pcm_uframes_t buffer = 0, period = 0;
    if (rc >= 0) rc = alsa_.getParams(pcm_, &buffer, &period);
    if (rc < 0) {
      error = std::string("no sound device: ") + alsa_.strerror(rc);  // copied before the library goes
      if (pcm_) alsa_.close(pcm_);
      pcm_ = nullptr;
      alsa_.Unload();
      return false;
    }
    block_ = period > 0 ? period : 256;
    buffer_ = std::max(buffer, block_);
    thread_ = std::thread(&AlsaService::Run, this);
    return true;
  }

  void Play(std::string_view name) override {
    if (muted_) return;
    const auto it = sounds_.find(name);
    if (it == sounds_.end()) return;
    {
      std::lock_guard lock(mutex_);
      if (broken_) return;
      if (voices_.size() == kVoices) voices_.erase(voices_.begin());
      voices_.push_back({&it->second, 0});
    }
    wake_.notify_one();
  }

  void SetMuted(bool muted) override {
    muted_ = muted;
    if (!muted) return;
    std::lock_guard lock(mutex_);
    voices_.clear();
  }
  bool muted() const override { return muted_; }

  bool WaitIdle(std::chrono::milliseconds timeout) override {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return asleep_ && voices_.empty(); });
  }
  long framesWritten() const override { return frames_; }

 private:
  struct Voice {
    const Samples* samples;
    std::size_t at;
  };

  // The mixer thread. While voices play it mixes a period at a time and
  // writes it (the write blocks until the device has room); after the last
  // one a buffer of silence carries its end out of the device, which then
  // stops, and the thread sleeps until the next Play.
  void Run() {
    pthread_setname_np(pthread_self(), kThreadName);
    Samples block(block_);
    std::unique_lock lock(mutex_);
    bool running = false;
    snd_pcm_uframes_t tail = 0;  // silence still to write before the device stops
    for (;;) {
      if (!running) {
        asleep_ = true;
        idle_.notify_all();
        wake_.wait(lock, [this] { return stop_ || !voices_.empty(); });
        asleep_ = false;
        if (stop_) return;
        lock.unlock();
        const bool prepared = alsa_.prepare(pcm_) >= 0;
        lock.lock();
        if (!prepared) return Fail();
        running = true;
      }
      if (stop_) return;
      const bool silent = voices_.empty();
      Mix(block);
      lock.unlock();
      const bool written = Write(block);
      lock.lock();
      if (!written) return Fail();
      tail = silent ? tail - std::min(tail, block_) : buffer_;
      if (tail == 0 && voices_.empty()) {
        lock.unlock();
        alsa_.drop(pcm_);
        lock.lock();
        running = false;
      }
    }
  }

  // Under the lock.
  void Mix(Samples& block) {
    for (std::int16_t& out : block) {
      int sum = 0;
      for (Voice& v : voices_)
        if (v.at < v.samples->size()) sum += (*v.samples)[v.at++];
      out = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }
    std::erase_if(voices_, [](const Voice& v) { return v.at >= v.samples->size(); });
  }

  // Outside the lock. An underrun (or a suspend) is recovered from; any other
  // error means the device is gone.
  bool Write(const Samples& block) {
    const std::int16_t* at = block.data();
    snd_pcm_uframes_t left = block.size();
    while (left > 0) {
      const snd_pcm_sframes_t n = alsa_.writei(pcm_, at, left);
      if (n == -EPIPE || n == -ESTRPIPE || n == -EINTR) {
        if (alsa_.recover(pcm_, static_cast<int>(n), 1) < 0) return false;
        continue;
      }
      if (n <= 0) return false;
      at += n;
      left -= static_cast<snd_pcm_uframes_t>(n);
      frames_ += n;
    }
    return true;
  }

  // Under the lock: the sound stops for good, quietly; Play plays nothing.
  void Fail() {
    broken_ = true;
    voices_.clear();
    asleep_ = true;
    idle_.notify_all();
  }

  Alsa alsa_;
  snd_pcm_t* pcm_ = nullptr;
  snd_pcm_uframes_t block_ = 0;   // frames mixed and written at a time: the device's period
  snd_pcm_uframes_t buffer_ = 0;  // frames the device holds
  std::map<std::string, Samples, std::less<>> sounds_;
  std::atomic<bool> muted_ = false;
  std::atomic<long> frames_ = 0;

  std::mutex mutex_;  // over the fields below
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Voice> voices_;
  bool asleep_ = false;
  bool broken_ = false;
  bool stop_ = false;

  std::thread thread_;
};

}  // namespace

std::unique_ptr<AlsaAudio> OpenAlsaDevice(const std::filesystem::path& soundFolder, const char* device,
                                          std::string& error) {
  auto audio = std::make_unique<AlsaService>();
  if (!audio->Open(soundFolder, device, error)) return nullptr;
  return audio;
}

std::unique_ptr<core::Audio> OpenAlsaAudio(const std::filesystem::path& soundFolder, std::string& error) {
  return OpenAlsaDevice(soundFolder, "default", error);
}

}  // namespace desktop
