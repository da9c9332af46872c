#pragma once
// Builds the engine and its services from the options, registers the game's
// content and runs the frame loop. Returns the process exit status.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/frame_loop.h"
#include "shell/options.h"

namespace core {
class Engine;
}

namespace shell {

// Opens the window for a run that has one; null with `error` set when it cannot.
// main() supplies it, so that only the program itself links a renderer.
// `dataDir` is the folder of the baked art (shell/data_dir.h).
using WindowFactory = std::function<std::unique_ptr<core::Backend>(
    const Options& options, const std::filesystem::path& dataDir, std::string& error)>;

// Runs the frames: the desktop's loop returns when the run ends; a browser's
// hands every frame to the page and never returns (the page outlives main()).
using LoopRunner = std::function<core::FrameLoopResult(core::Engine& engine, const core::FrameLoopOptions& options)>;

int RunApp(const Options& options, const WindowFactory& openWindow, const LoopRunner& runLoop = core::RunFrameLoop);

// Everything the program registers before its first scene: art, resources and
// every scene. Drivers that run the game headless (the soak) use it too.
void RegisterContent(core::Engine& engine);

}  // namespace shell
