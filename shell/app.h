#pragma once
// Builds the engine and its services from the options, registers the game's
// content and runs the frame loop.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/frame_loop.h"
#include "shell/options.h"

namespace core {
class Audio;
class Engine;
class ScriptPlayer;
}

namespace shell {

// Opens the window for a run that has one; null with `error` set when it cannot.
// main() supplies it, so that only the program itself links a renderer.
// `dataDir` is the folder of the baked art (shell/data_dir.h).
using WindowFactory = std::function<std::unique_ptr<core::Backend>(
    const Options& options, const std::filesystem::path& dataDir, std::string& error)>;

// Opens the sound of a run with a window; null with `warning` set when there is
// none, and the game plays on silent. Headless runs make no sound.
using AudioFactory =
    std::function<std::unique_ptr<core::Audio>(const std::filesystem::path& dataDir, std::string& warning)>;

struct LogTarget;

// One run of the program, set up from the options: the backend, the engine
// with its services and content, and the frame loop's settings. It owns all
// of them, so that a platform whose frames outlive main() (the browser's
// animation frames) can keep the run as long as its page.
class AppRun {
 public:
  // Null when the run ends before a frame: the options asked for something
  // else (--dump-layouts, --board-autoplay) or outside input was bad (said on
  // standard error); `status` is then the exit status.
  static std::unique_ptr<AppRun> Start(const Options& options, const WindowFactory& openWindow,
                                        const AudioFactory& openAudio, int& status);
  ~AppRun();
  AppRun(const AppRun&) = delete;
  AppRun& operator=(const AppRun&) = delete;

  core::Engine& engine() { return *engine_; }
  const core::FrameLoopOptions& loop() const { return loop_; }
  // After the frames: their problems, the store's last chance, the exit status.
  int Finish(const core::FrameLoopResult& ran);

 private:
  explicit AppRun(const Options& options);

  Options options_;
  std::unique_ptr<LogTarget> logTarget_;
  std::unique_ptr<core::Backend> backend_;
  std::unique_ptr<core::Engine> engine_;
  std::unique_ptr<core::ScriptPlayer> player_;
  core::FrameLoopOptions loop_;
  bool finished_ = false;  // the level's final panel showed (--exit-after-finish)
};

// Start, the frame loop until the run ends, Finish: the whole program on the
// desktop and headless. Returns the process exit status.
int RunApp(const Options& options, const WindowFactory& openWindow, const AudioFactory& openAudio = {});

// The sound of a run: the device's through `openAudio` when there is a window
// (none is a warning in the log, and silence), none headless; muted when the
// store says so.
void StartSound(core::Engine& engine, bool headless, const std::filesystem::path& dataDir, const AudioFactory& openAudio);

// Everything the program registers before its first scene: art, resources and
// every scene. Drivers that run the game headless (the soak) use it too.
void RegisterContent(core::Engine& engine);

}  // namespace shell
