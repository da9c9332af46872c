/*
 * Picks a level's layout string by choosing one of several tables of fifty levels and subtracting
 * that table's first index. Both modes end in the same bounds-checked helper, which answers an
 * index outside the chosen table with a bare end mark, a layout without tiles. The dump goes
 * through the same two lookups.
 */
#include "board/levels/level_catalogue.h"

#include <iterator>
#include <span>

#include "board/levels/deftabs.h"

namespace tessera::levels {
namespace {

constexpr std::string_view kEmptyLayout = "z";

std::string_view Entry(std::span<const std::string_view> table, int entry) {
  if (entry < 0 || static_cast<std::size_t>(entry) >= table.size()) return kEmptyLayout;
  return table[static_cast<std::size_t>(entry)];
}

}  // namespace

// Level 120 is entry 20 of the third table; a negative n reaches the first table unchanged and
// comes back as "z".
std::string_view ClassicLayout(int n) {
  if (n <= 49) return Entry(deftab_a1::deftabs_a1, n);
  if (n <= 99) return Entry(deftab_a2::deftabs_a2, n - 50);
  if (n <= 149) return Entry(deftab_a3::deftabs_a3, n - 100);
  if (n <= 199) return Entry(deftab_a4::deftabs_a4, n - 150);
  return Entry(deftab_a5::deftabs_a5, n - 200);
}

std::string_view ChallengeLayout(int n) {
  if (n <= 49) return Entry(deftab_b1::deftabs_b1, n);
  if (n <= 99) return Entry(deftab_b2::deftabs_b2, n - 50);
  if (n <= 149) return Entry(deftab_b3::deftabs_b3, n - 100);
  if (n <= 199) return Entry(deftab_b4::deftabs_b4, n - 150);
  if (n <= 249) return Entry(deftab_b5::deftabs_b5, n - 200);
  return Entry(deftab_b6::deftabs_b6, n - 250);
}

void DumpLayouts(std::ostream& out) {
  for (int n = 0; n < kClassicLevels; ++n) out << "classic " << n << ' ' << ClassicLayout(n) << '\n';
  for (int n = 0; n < kChallengeLevels; ++n) out << "challenge " << n << ' ' << ChallengeLayout(n) << '\n';
}

}  // namespace tessera::levels
