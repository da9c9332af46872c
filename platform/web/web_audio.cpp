/*
 * Loads a folder's WAV files into a Web Audio context and plays them by name. OpenWebAudio lists
 * the files, opens the context, then passes their bytes to the browser, whose decoder fills a
 * table on Module.tesseraAudio that Play looks names up in. Opening must come first, as adding and
 * playing both read that object.
 */
#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

// clang-format off
EM_JS(int, tessera_audio_open, (), {
  var Context = typeof AudioContext !== "undefined" ? AudioContext :
                typeof webkitAudioContext !== "undefined" ? webkitAudioContext : null;
  if (!Context) return 0;
  try {
    var context = new Context();
    Module.tesseraAudio = { context: context, sounds: {}, played: 0 };
    // Started by the player's first press or key, as browsers ask.
    var wake = function () { if (context.state === "suspended") context.resume(); };
    // The listeners stay on, so a context suspended again later resumes at the next press.
    ["pointerdown", "touchstart", "keydown"].forEach(function (event) {
      window.addEventListener(event, wake, { capture: true, passive: true });
    });
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(void, tessera_audio_add, (const char* name, const unsigned char* bytes, int size), {
  var key = UTF8ToString(name);
  var audio = Module.tesseraAudio;
  var copy = HEAPU8.slice(bytes, bytes + size).buffer;
  audio.context.decodeAudioData(copy, function (buffer) { audio.sounds[key] = buffer; },
                                function () { console.error("sound: cannot decode " + key); });
});
EM_JS(void, tessera_audio_play, (const char* name), {
  var audio = Module.tesseraAudio;
  var buffer = audio.sounds[UTF8ToString(name)];
  if (!buffer || audio.context.state !== "running") return;
  var source = audio.context.createBufferSource();
  source.buffer = buffer;
  source.connect(audio.context.destination);
  source.start();
  audio.played++;
});
// clang-format on

namespace web {

namespace {

class WebAudio : public core::Audio {
 public:
  void Play(std::string_view name) override {
    if (!muted_) tessera_audio_play(std::string(name).c_str());
  }
  void SetMuted(bool muted) override { muted_ = muted; }
  bool muted() const override { return muted_; }

 private:
  bool muted_ = false;
};

}  // namespace

std::unique_ptr<core::Audio> OpenWebAudio(const std::filesystem::path& soundFolder, std::string& error) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With ec, a missing folder yields no entries instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(soundFolder, ec))
    if (entry.path().extension() == ".wav") files.push_back(entry.path());
  if (files.empty()) {
    error = "no sounds in " + soundFolder.string();
    return nullptr;
  }
  if (!tessera_audio_open()) {
    error = "this browser has no Web Audio";
    return nullptr;
  }
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!bytes.empty()) tessera_audio_add(file.stem().string().c_str(), bytes.data(), static_cast<int>(bytes.size()));
  }
  return std::make_unique<WebAudio>();
}

}  // namespace web
