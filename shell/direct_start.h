#pragma once
// Starting straight in a game from the command line (--mode, --level, --theme,
// --demo, --exit-after-finish), the way the level-choice screens would; or in
// the classic select (--mode select, --page, --preview-levels).

#include <string>

#include "shell/options.h"

namespace core {
class Engine;
}

namespace shell {

// What is wrong with the direct-start options, or "" when they are fine.
std::string CheckDirectStartOptions(const Options& options);
bool WantsDirectStart(const Options& options);

// Reads the stored theme as the menu would (--theme overrides it for this run),
// sets the mode and level statics and loads the game scene; with --demo the
// game then plays itself. With --mode select it opens the classic select on
// --page instead, its previews showing --preview-levels when given.
void StartLevelDirectly(core::Engine& engine, const Options& options);

// The final panel of the game scene is showing.
bool FinalPanelShowing(const core::Engine& engine);

}  // namespace shell

namespace core {
struct FrameLoopOptions;
}

namespace shell {

// Scenes the game names but this build does not have yet end a headless run
// (a window keeps showing the current scene); either way with a log line.
void HandleMissingScenes(core::Engine& engine, bool headless);

// With --exit-after-finish the loop stops once the final panel shows and sets
// `finished`; a headless run that never gets there stops after `frameLimit`.
inline constexpr long kFinishFrameLimit = 60L * 60 * 30;
void StopAtFinish(core::FrameLoopOptions& loop, bool headless, bool& finished);

}  // namespace shell
