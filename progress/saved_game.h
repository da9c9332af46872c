#pragma once
// A level in play, kept in the preference store so that closing the window or a
// crash loses at most the last move: the mode, level and theme, every tile on
// the board with its cell and face, the deal the level began with (the tiles
// not on the board are the removed ones), the counters, the time played and
// the undo history. It is one text under one key, so each save is one
// transaction.
//
// This is the form only; whether a saved game fits the level it names is the
// board's to say (play/saved_game_keeper.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class Log;
class PrefStore;
}  // namespace core

namespace tessera {

inline constexpr std::string_view kSavedGameKey = "SavedGame";

struct SavedTile {
  int x = 0, y = 0, z = 0;
  int number = 0;  // tile number
  int face = 0;
  friend bool operator==(const SavedTile&, const SavedTile&) = default;
};

// A removed pair, first the tile picked first.
struct SavedPair {
  SavedTile first, second;
  friend bool operator==(const SavedPair&, const SavedPair&) = default;
};

struct SavedGame {
  int mode = 0;  // 0 classic, 1 challenge
  int level = 0;
  int theme = 0;
  int hints = 0;
  int reshuffles = 0;
  float timePlayed = 0;
  bool dealPending = false;   // a re-deal was due when it was saved
  bool historyCut = false;    // a deal since the level began: undo stops there
  std::vector<SavedTile> startDeal;  // every tile of the level as first dealt
  std::vector<SavedTile> tiles;      // the tiles on the board
  std::vector<SavedPair> undo;       // removed since the last deal, oldest first
  std::vector<SavedPair> redo;       // undone, the next to redo last
  friend bool operator==(const SavedGame&, const SavedGame&) = default;
};

std::string EncodeSavedGame(const SavedGame& game);
// The saved game of `text`, or nothing with `error` saying what is wrong and on
// which line. Lists are bounded; numbers are checked for form, not for fit.
std::optional<SavedGame> DecodeSavedGame(std::string_view text, std::string& error);

// Longest text a saved game may take in the store (several times the largest
// level with its whole history).
inline constexpr std::size_t kMaxSavedGameBytes = 256 * 1024;

// The stored game, if any. One that cannot be read is cleared with one log
// line naming what was wrong.
std::optional<SavedGame> LoadSavedGame(core::PrefStore& prefs, core::Log& log);
// False when the store could not take it at once (it keeps it for later).
bool StoreSavedGame(core::PrefStore& prefs, const SavedGame& game);
void ClearSavedGame(core::PrefStore& prefs);
// Drops the stored game with one log line saying why.
void DropSavedGame(core::PrefStore& prefs, core::Log& log, std::string_view why);

}  // namespace tessera
