#pragma once
// The sounds the game plays, by the names the baker gives them
// (assets/sounds/*.txt, baked to Sounds/NAME.wav).

#include <array>

namespace tessera::sounds {

inline constexpr const char* kPick = "pick";          // a tile is selected
inline constexpr const char* kMatch = "match";        // a pair leaves the board
inline constexpr const char* kMismatch = "mismatch";  // a second pick with another face
inline constexpr const char* kHint = "hint";          // a hint is shown
inline constexpr const char* kReshuffle = "reshuffle";  // the tiles are about to be dealt anew
inline constexpr const char* kDeal = "deal";          // the tiles fly to their cells
inline constexpr const char* kFinish = "finish";      // the board is cleared

inline constexpr std::array kAll = {kPick, kMatch, kMismatch, kHint, kReshuffle, kDeal, kFinish};

}  // namespace tessera::sounds
