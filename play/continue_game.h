#pragma once
// Continuing a saved game: whether the stored one still fits the catalogue,
// and the choices that open the game scene on it (the menu's Continue, the
// command line's --continue).

#include <optional>
#include <string>

#include "progress/saved_game.h"

namespace core {
class Log;
class PrefStore;
}  // namespace core

namespace tessera {

// What keeps a saved game from fitting the catalogue and its level's
// allowance and clock, or "".
std::string SavedGameMisfit(const SavedGame& game);
// The stored game when it fits; one that does not is dropped with one log line.
std::optional<SavedGame> ContinuableGame(core::PrefStore& prefs, core::Log& log);
// "classic level 3", as log lines name it.
std::string SavedLevelName(const SavedGame& game);
// Sets the selection statics to continue `game` and returns the scene to load.
const char* PrepareToContinue(core::PrefStore& prefs, core::Log& log, const SavedGame& game);

}  // namespace tessera
