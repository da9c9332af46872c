/*
 * Decides whether a stored game can be resumed and sets up the selection for it. ContinuableGame
 * loads the save and drops it when SavedGameMisfit gives a reason; PrepareToContinue turns an
 * accepted game into selection statics and the name of the scene to load.
 */
#include "play/continue_game.h"

#include "board/make_cube.h"
#include "platform/core/log.h"
#include "play/play_script.h"
#include "progress/records.h"
#include "progress/scene_names.h"
#include "progress/selection_statics.h"

namespace tessera {

std::string SavedLevelName(const SavedGame& game) {
  return std::string(game.mode != 0 ? "challenge" : "classic") + " level " + std::to_string(game.level);
}

std::string SavedGameMisfit(const SavedGame& game) {
  // The board's reason comes first, and the allowance is looked up only for a game that passed
  // that check.
  if (std::string why = MakeCube::SavedGameMisfit(game); !why.empty()) return why;
  const PlayScript::Allowance allowance = PlayScript::AllowanceFor(game.level);
  // Equal counts fit: with an allowance of 3 hints, a save holding 3 passes and one holding 4 does
  // not.
  if (game.hints > allowance.hints || game.reshuffles > allowance.reshuffles)
    return SavedLevelName(game) + " gives " + std::to_string(allowance.hints) + " hints and " +
           std::to_string(allowance.reshuffles) + " reshuffles, fewer than saved";
  if (game.timePlayed > PlayScript::kLongestRun) return "the time played is beyond the clock";
  return "";
}

std::optional<SavedGame> ContinuableGame(core::PrefStore& prefs, core::Log& log) {
  std::optional<SavedGame> game = LoadSavedGame(prefs, log);
  if (!game) return std::nullopt;
  if (const std::string why = SavedGameMisfit(*game); !why.empty()) {
    DropSavedGame(prefs, log, "it does not fit " + SavedLevelName(*game) + ": " + why);
    return std::nullopt;
  }
  return game;
}

const char* PrepareToContinue(core::PrefStore& prefs, core::Log& log, const SavedGame& game) {
  SelectionStatics::SelThemes = game.mode;
  (game.mode != 0 ? SelectionStatics::SelLevelB : SelectionStatics::SelLevelA) = game.level;
  SelectionStatics::SelStyle = game.theme;
  SelectionStatics::ContinueSavedGame = true;
  // As the ladder would before a challenge level: a finish must not store a
  // lower unlock progress than the one kept.
  if (game.mode != 0) {
    // The times read here are discarded; the call is made for its effect on the kept unlock
    // progress.
    ChallengeRecordTimes times;
    ReadChallengeRecords(prefs, log, times);
  }
  return game.mode != 0 ? scenes::kChallengeGame : scenes::kClassicGame;
}

}  // namespace tessera
