#pragma once
// Builds the engine and its services from the options, registers the game's
// content and runs the frame loop. Returns the process exit status.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/backend.h"
#include "shell/options.h"

namespace core {
class Audio;
class Engine;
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

int RunApp(const Options& options, const WindowFactory& openWindow, const AudioFactory& openAudio = {});

// The sound of a run: the device's through `openAudio` when there is a window
// (none is a warning in the log, and silence), none headless; muted when the
// store says so.
void StartSound(core::Engine& engine, bool headless, const std::filesystem::path& dataDir, const AudioFactory& openAudio);

// Everything the program registers before its first scene: art, resources and
// every scene. Drivers that run the game headless (the soak) use it too.
void RegisterContent(core::Engine& engine);

}  // namespace shell
