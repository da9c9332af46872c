#pragma once
// Level index to layout string for both modes, and a plain-text dump of all of them.

#include <ostream>
#include <string_view>

namespace tessera::levels {

inline constexpr int kClassicLevels = 250;
inline constexpr int kChallengeLevels = 300;

// Classic index n: tables a1..a5 of 50 levels each; every n from 200 on goes to
// a5, so 250 lands on its trailing "z". Negative indices (outside the catalogue)
// read as "z" rather than out of bounds, as does anything past the arrays.
std::string_view ClassicLayout(int levelIndex);
// Challenge index n: tables b1..b6; 300 and 301 land on b6's trailing "z" entries.
std::string_view ChallengeLayout(int levelIndex);

// One line per level, "classic N LAYOUT" then "challenge N LAYOUT", N the level index.
void DumpLayouts(std::ostream& out);

}  // namespace tessera::levels
