#pragma once
// The headless autoplayer: plays levels through the board's own messages and
// frame step, the way a player could. It looks at the board's grids to choose
// two free tiles of the same face (never writes them) and picks them by sending
// "SeledObject" with their object names, one pick a frame; the board's
// automatic reshuffles and column spreads do the rest.
//
// Command line form: --board-autoplay MODE[:FROM-TO] --seed S, MODE "classic" or
// "challenge", FROM and TO inclusive level indices (the whole mode without them).

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tessera {

struct AutoplayRange {
  bool challenge = false;
  int from = 0, to = 0;
};

// Nothing, with `error` saying what is wrong, for a malformed range.
std::optional<AutoplayRange> ParseAutoplayRange(std::string_view request, std::string& error);

struct AutoplayOutcome {
  bool finished = false;  // the board raised its finish flag
  long frames = 0;        // frames stepped from the level start
};

// One level on its own engine; resets every static first.
AutoplayOutcome AutoplayLevel(bool challenge, int levelIndex, std::uint64_t seed);

// Plays every level of the range, printing "MODE INDEX finished FRAMES" or
// "MODE INDEX stuck FRAMES" per level on `out` and a total on `err`. Returns 0
// when every level finished, 1 otherwise, 2 for a bad range.
int RunBoardAutoplay(std::string_view request, std::uint64_t seed, std::ostream& out, std::ostream& err);

}  // namespace tessera
