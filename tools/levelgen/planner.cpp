/*
 * Plans the whole catalogue, table by table. PlanSlots fixes what every position must be,
 * SearchShapes builds many candidate shapes for a slot and ranks them, and TuneTiles adds or
 * removes single tiles until the count is exact. MakeLevel takes the first candidate that survives
 * tuning and is not a duplicate. Each choice feeds the penalties and the duplicate check for later
 * levels, so slots must be handled in order, and a change to one can alter those after it.
 */
#include "tools/levelgen/planner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "tools/levelgen/families.h"

namespace levelgen {
namespace {

// Deterministic on every platform, unlike the standard distributions.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  // This is the SplitMix64 step: the state advances by a constant and the result is a scrambled
  // copy of it. Unsigned arithmetic wraps by definition, so the sequence depends on the seed
  // alone.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Keeps the top 53 bits and divides by 2^53, which a double holds exactly, so the result never
  // rounds up to 1.
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }  // [0, 1)
  double Symmetric(double amplitude) { return (Unit() * 2.0 - 1.0) * amplitude; }

 private:
  std::uint64_t state_;
};

const char* const kClassicFirst =
    "###.###-#.#.#.#-###.###-.......-###.###-#.#.#.#-###.###-......./"
    "###.###-#.#.#.#-###.###-.......-###.###-#.#.#.#-###.###-......./z";
const char* const kClassicFifth =
    "######-######-######-######-######-######/.@@@@@-.@@@@@-.@@@@@-.@@@@@-.@@@@@-.@@@@@/"
    ".####.-.####.-.####.-.####.-.####.-.####./..@@@.-..@@@.-..@@@.-..@@@.-..@@@.-..@@@./z";
const char* const kChallengeFirst =
    ".#...#.-###.###-.#...#.-.......-.#...#.-###.###-.#...#.-......./"
    ".#...#.-###.###-.#...#.-.......-.#...#.-###.###-.#...#.-......./z";

// What a level slot must be before a shape is searched for it.
struct Slot {
  // The exact count TuneTiles has to reach; a quoted slot ignores it.
  int tiles = 0;
  int width = 0, height = 0, layers = 0;
  // When set, the search tries `layers` alone instead of also one fewer and one more.
  bool layersFixed = false;
  int layersLo = 1, layersHi = 9;
  // A strict demand both ways: true needs at least one half-step tile, false allows none.
  bool half = false;
  int wideRow = 0;
  bool spaces = false;
  bool longest = false;  // the one layout of exactly the longest length
  // A layout taken over as it stands. When it is not empty, no search or tuning takes place.
  std::string quoted;
  std::string primary;
};

// Must agree with Serialize: each row costs its cells plus one separator, then comes the final z
// and the optional wide cell. A 12 by 12 level of 9 layers takes 9 * 12 * 13 + 1 = 1405
// characters.
int LayoutLength(int width, int height, int layers, int wideRow) {
  return layers * height * (width + 1) + 1 + (wideRow > 0 ? 1 : 0);
}

// Even totals can be made up of mirror pairs. 125.8 halves to 62.9, rounds to 63 and gives 126.
int RoundEven(double value) { return 2 * static_cast<int>(std::lround(value / 2.0)); }

// Families in the order a table walks through them; neighbours differ in kind.
const std::vector<std::string>& FamilyCycle() {
  static const std::vector<std::string> cycle = {
      "pyramid", "heart",  "ring",   "cat",    "cross",   "letter A", "diamond", "butterfly", "frame",
      "crown",   "dome",   "star",   "turtle", "arch",    "checkerboard", "owl", "octagon", "bridge",
      "tree",    "letter H", "flower", "crab", "saltire", "castle", "hourglass", "bird", "lattice",
      "letter X", "spiral", "pagoda", "islands", "letter O", "rocket", "colonnade", "fish", "letter T",
      "chevrons", "letter M", "crescent", "letter U", "letter S", "snail", "letter Y", "boat", "letter W",
      "letter Z", "letter E", "letter K", "letter R"};
  return cycle;
}

// Draws the general plan first, then overwrites special slots, then spreads the half-step flags,
// and trims over-long layouts last. The later steps rely on the earlier ones, and adding or
// removing a random draw shifts every draw after it in the table.
std::vector<Slot> PlanSlots(const TableTarget& target, int tableNumber) {
  Rng rng(0x7E55E7A0ull + static_cast<std::uint64_t>(tableNumber) * 7919ull);
  std::vector<Slot> slots(kLevelsPerTable);
  // The targets are given as the reader's maxima, one more than the number of cells.
  const int wLo = target.maxXLo - 1, wHi = target.maxXHi - 1, hLo = target.maxYLo - 1, hHi = target.maxYHi - 1;
  const int span = target.tilesHi - target.tilesLo;

  for (int i = 0; i < kLevelsPerTable; ++i) {
    Slot& s = slots[static_cast<std::size_t>(i)];
    // Runs from 0.04 at the first slot to 0.96 at the last, so levels grow through the table while
    // the jitter keeps the climb uneven.
    const double ramp = 0.04 + 0.92 * i / (kLevelsPerTable - 1.0);
    s.tiles = std::clamp(RoundEven(target.tilesLo + span * ramp + rng.Symmetric(span * 0.09)), target.tilesLo, target.tilesHi);
    // Width, height and layers follow the tile count actually drawn, not the slot's position, so a
    // level with few tiles also gets a small box.
    const double frac = static_cast<double>(s.tiles - target.tilesLo) / std::max(1, span);
    s.width = std::clamp(static_cast<int>(std::lround(wLo + (wHi - wLo) * frac + rng.Symmetric(0.7))), wLo, wHi);
    s.height = std::clamp(static_cast<int>(std::lround(hLo + (hHi - hLo) * frac + rng.Symmetric(0.7))), hLo, hHi);
    s.layers = std::clamp(static_cast<int>(std::lround(target.maxZLo + (target.maxZHi - target.maxZLo) * frac +
                                                       rng.Symmetric(1.2))),
                          target.maxZLo, target.maxZHi);
    s.layersLo = target.maxZLo, s.layersHi = target.maxZHi;
    const auto& cycle = FamilyCycle();
    // Steps of 5 through the 49 names visit every one before repeating, since 5 and 49 share no
    // factor. Table 1, slot 2 gives (10 + 11) % 49 = 21, the crab.
    s.primary = cycle[static_cast<std::size_t>((i * 5 + tableNumber * 11) % static_cast<int>(cycle.size()))];
  }

  // Both ends of every range: the smallest level early, the largest last.
  const int low = target.name == "a1" ? 1 : 0;
  // Table a1 uses slot 1 because its slot 0 is replaced by a quoted layout below.
  Slot& first = slots[static_cast<std::size_t>(low)];
  first.tiles = target.tilesLo;
  first.width = wLo, first.height = hLo, first.layers = target.maxZLo, first.layersFixed = true;
  Slot& last = slots[kLevelsPerTable - 1];
  last.tiles = target.tilesHi;
  last.width = wHi, last.height = hHi, last.layers = target.maxZHi, last.layersFixed = true;
  if (LayoutLength(last.width, last.height, last.layers, 0) >= kLongestLayout) {
    // Too long for one level: the tallest and the deepest go to two levels.
    Slot& deep = slots[kLevelsPerTable - 2];
    deep.width = wHi, deep.height = hHi - 1, deep.layers = target.maxZHi, deep.layersFixed = true;
    last.layers = target.maxZHi - 1;
  }

  if (target.name == "a1") {
    slots[0].quoted = kClassicFirst;
    slots[4].quoted = kClassicFifth;
    // Its widest row is a stray empty cell past the edge: board and preview measure it differently.
    Slot& odd = slots[6];
    odd.tiles = 126, odd.width = 6, odd.wideRow = 1;
  }
  if (target.name == "b1") slots[0].quoted = kChallengeFirst;
  if (target.name == "a4") slots[30].width = 11, slots[30].wideRow = 1;
  if (target.name == "a5") {
    slots[44].width = 11, slots[44].wideRow = 1;
    Slot& longest = slots[kLevelsPerTable - 1];
    // Replaces what the range code above gave this same slot, so it has to come after it. The flag
    // exempts the slot from the length limit in the search and in the trimming loop.
    longest.width = 12, longest.height = 12, longest.layers = 9, longest.layersFixed = true, longest.longest = true;
    Slot& tall = slots[kLevelsPerTable - 3];
    tall.height = 14, tall.width = 12, tall.layers = 7, tall.layersFixed = true;
  }
  if (target.name == "b3") slots[17].spaces = true;

  // Half-step levels spread evenly through the table, quoted levels as they are.
  for (int i = 0; i < kLevelsPerTable; ++i)
    slots[static_cast<std::size_t>(i)].half =
        (i * target.halfLevels) / kLevelsPerTable != ((i + 1) * target.halfLevels) / kLevelsPerTable;
  // Gives a slot the wanted flag by swapping with the nearest unquoted slot that has it, looking
  // later before earlier at each distance. Because it swaps, the number of half-step levels stays
  // the same.
  auto fixHalf = [&](int index, bool half) {
    if (slots[static_cast<std::size_t>(index)].half == half) return;
    for (int d = 1; d < kLevelsPerTable; ++d)
      for (int j : {index + d, index - d})
        if (j >= 0 && j < kLevelsPerTable && slots[static_cast<std::size_t>(j)].quoted.empty() &&
            slots[static_cast<std::size_t>(j)].half == half) {
          slots[static_cast<std::size_t>(j)].half = !half;
          slots[static_cast<std::size_t>(index)].half = half;
          return;
        }
  };
  // Quoted layouts cannot change, so their flags must match their marks: the first has only whole
  // tiles, the fifth has half-step layers. Quoted slots are never swap partners, so the second
  // call cannot undo the first.
  if (target.name == "a1") fixHalf(0, false), fixHalf(4, true);
  if (target.name == "b1") fixHalf(0, false);

  // Keep every other layout below the longest one.
  for (auto& s : slots)
    while (!s.longest && s.quoted.empty() && LayoutLength(s.width, s.height, s.layers, s.wideRow) >= kLongestLayout)
      --s.layers;
  return slots;
}

// Letters count as one kind, so that a table does not turn into an alphabet.
std::string Kind(const std::string& family) { return family.substr(0, family.find(' ')); }

struct Candidate {
  Level level;
  // Lower is better; the score adds up distance from the slot's goal and penalties for repetition.
  double score = std::numeric_limits<double>::max();
};

int Neighbours(const Level& level, int layer, int column, int row) {
  int n = 0;
  for (auto [dc, dr] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
    if (level.At(layer, column + dc, row + dr) != '.') ++n;
  return n;
}

// Clears the cell for a moment, tests the tiles above and puts the mark back, which is why the
// level is not const. A tile above reaches at most one column to either side, so three columns are
// enough.
bool HoldsUpAbove(Level& level, int layer, int column, int row) {
  if (layer + 1 >= level.LayerCount()) return false;
  const char saved = level.At(layer, column, row);
  level.Set(layer, column, row, '.');
  bool holds = false;
  for (int c = column - 1; c <= column + 1 && !holds; ++c)
    if (level.At(layer + 1, c, row) != '.' && !StandsFirmly(level, layer + 1, c, row)) holds = true;
  level.Set(layer, column, row, saved);
  return holds;
}

struct Unit {
  // The second column counts only when size is 2; a tile on the mirror axis is its own twin and
  // has size 1.
  int layer = 0, row = 0, columns[2] = {0, 0}, size = 0;
  char mark = '#';
};

// Finds the best cell (with its mirror twin for mirror levels) to add or remove.
std::optional<Unit> FindUnit(Level& level, bool add, int size, bool keepHalf) {
  std::optional<Unit> best;
  int bestScore = std::numeric_limits<int>::min();
  for (int l = 0; l < level.LayerCount(); ++l) {
    for (int r = 1; r <= level.height; ++r) {
      const bool halfRow = level.align[static_cast<std::size_t>(l)][static_cast<std::size_t>(r - 1)] == Align::Half;
      for (int c = 1; c <= level.width; ++c) {
        const char here = level.At(l, c, r);
        const char mark = add ? (halfRow ? '@' : '#') : here;
        if (add ? here != '.' : here == '.') continue;
        // A half-step tile in column 1 would have its twin at width + 1, outside the grid.
        if (add && halfRow && level.symmetric && c == 1) continue;
        Unit unit{l, r, {c, c}, 1, mark};
        if (level.symmetric) {
          const int m = MirrorColumn(level, c, mark);
          if (m < c) continue;  // visit each pair once, from its left member
          if (m != c) unit.columns[1] = m, unit.size = 2;
          if (m > level.width) continue;
          if (add ? level.At(l, m, r) != '.' : level.At(l, m, r) != mark) continue;
        }
        if (unit.size != size) continue;
        bool ok = true;
        int score = 0;
        // Twins can be tested one at a time for removal: a tile above that rests on two cells
        // already fails when either of them goes.
        for (int k = 0; k < unit.size && ok; ++k) {
          const int col = unit.columns[k];
          if (add) {
            level.Set(l, col, r, mark);
            ok = StandsFirmly(level, l, col, r);
          } else {
            ok = !HoldsUpAbove(level, l, col, r);
          }
        }
        if (add) {
          // Both cells were empty before the trial, so clearing them restores the level, even if
          // the loop stopped after the first.
          for (int k = 0; k < unit.size; ++k) level.Set(l, unit.columns[k], r, '.');
          const int n = Neighbours(level, l, c, r);
          // On the ground layer a new tile must touch another; higher up, standing firmly is
          // enough.
          ok = ok && (n > 0 || l > 0);
          // Filling gaps counts more than height: three neighbours on layer 0 score 30, two
          // neighbours on layer 2 score 28.
          score = n * 10 + l * 4;
        } else {
          // A layer must keep at least one tile, or the level would lose the depth its slot asks
          // for.
          ok = ok && level.LayerTiles(l) > unit.size;
          if (keepHalf && mark == '@') ok = ok && level.HalfTiles() > unit.size;
          // Takes loosely attached tiles from the top first: layer 3 with one neighbour scores 26,
          // layer 2 with none scores 20.
          score = l * 10 - Neighbours(level, l, c, r) * 4;
        }
        // Ties keep the cell found first, so the choice depends only on scan order.
        if (ok && score > bestScore) bestScore = score, best = unit;
      }
    }
  }
  return best;
}

void Apply(Level& level, const Unit& unit, bool add) {
  for (int k = 0; k < unit.size; ++k) level.Set(unit.layer, unit.columns[k], unit.row, add ? unit.mark : '.');
}

// Adds or removes tiles, mirror pairs first, until the level holds exactly `target`.
bool TuneTiles(Level& level, int target, bool keepHalf) {
  // The step limit ends a run that keeps switching between adding and removing without reaching
  // the target.
  for (int step = 0; step < 600; ++step) {
    const int diff = target - level.Tiles();
    if (diff == 0) return true;
    const bool add = diff > 0;
    // An odd difference needs one single tile, which in a mirror level must lie on the axis; pairs
    // cover the rest. A shortage of 5 is filled as 1 + 2 + 2.
    const bool odd = std::abs(diff) % 2 == 1;
    std::optional<Unit> unit = FindUnit(level, add, odd || !level.symmetric ? 1 : 2, keepHalf);
    bool direction = add;
    if (!unit) unit = FindUnit(level, add, 1, keepHalf);
    // Goes one tile the wrong way to change parity. If 3 are missing and no single fits, removing
    // one leaves 4 missing, which two pairs can fill.
    if (!unit && level.symmetric) unit = FindUnit(level, !add, 1, keepHalf), direction = !add;
    if (!unit) return false;
    Apply(level, *unit, direction);
  }
  return level.Tiles() == target;
}

std::vector<const Family*> SearchOrder(const Slot& slot, int index) {
  std::vector<const Family*> order;
  const Family* primary = FindFamily(slot.primary);
  if (primary != nullptr) order.push_back(primary);
  const auto& families = Families();
  const int n = static_cast<int>(families.size());
  for (int k = 0; k < n; ++k) {
    // The start depends on the slot, so neighbouring slots fall back on different families. A
    // stride of 3 misses some when the family count is a multiple of 3, and the loop after this
    // one adds those.
    const Family& f = families[static_cast<std::size_t>((index * 7 + k * 3) % n)];
    if (&f != primary && std::find(order.begin(), order.end(), &f) == order.end()) order.push_back(&f);
  }
  for (const auto& f : families)
    if (std::find(order.begin(), order.end(), &f) == order.end()) order.push_back(&f);
  return order;
}

std::vector<Candidate> SearchShapes(const Slot& slot, int index, const std::vector<std::string>& recent,
                                    const std::map<std::string, int>& used) {
  std::vector<Candidate> found;
  // Four tiles or 4 percent, whichever is more: 4 for a 50-tile slot, 8 for a 200-tile one. The
  // penalties below are multiples of it.
  const double tolerance = std::max(4.0, slot.tiles * 0.04);
  const std::vector<double> biases = {0.72, 0.85, 0.97, 1.1, 1.25};
  const std::vector<double> thicks = {0.28, 0.42};
  const std::vector<double> shrinks = {0.0, 0.1, 0.17, 0.25, 0.34};
  std::vector<int> layerChoices;
  for (int l = slot.layers - (slot.layersFixed ? 0 : 1); l <= slot.layers + (slot.layersFixed ? 0 : 1); ++l)
    layerChoices.push_back(l);
  int familiesTried = 0;
  for (const Family* family : SearchOrder(slot, index)) {
    const bool isPrimary = familiesTried == 0;
    ++familiesTried;
    for (Stack stack : family->stacks) {
      if (UsesHalfSteps(stack) != slot.half) continue;
      for (int layers : layerChoices) {
        if (layers < slot.layersLo || layers > slot.layersHi) continue;
        if (!slot.longest && LayoutLength(slot.width, slot.height, layers, slot.wideRow) >= kLongestLayout) continue;
        for (double bias : biases)
          for (double thick : family->usesThick ? thicks : std::vector<double>{0.3})
            for (double shrink : shrinks) {
              if ((stack == Stack::Erode || stack == Stack::Rim) && shrink != 0.0) continue;
              Level level = BuildLevel(*family, stack, ShapeParams{bias, thick, shrink}, slot.width, slot.height, layers);
              // BuildLevel returns no layers when the silhouette runs out before the requested
              // depth.
              if (level.LayerCount() == 0) continue;
              if (slot.half && level.HalfTiles() == 0) continue;
              // One layer off weighs as much as three tiles: 6 tiles short and one layer off
              // scores 9.
              double score = std::abs(level.Tiles() - slot.tiles) + 3.0 * std::abs(layers - slot.layers);
              if (!isPrimary) score += tolerance;
              if (std::find(recent.begin(), recent.end(), family->name) != recent.end()) score += 2 * tolerance;
              // A table should not lean on a few favourites.
              if (const auto it = used.find(Kind(family->name)); it != used.end()) score += 1.5 * tolerance * it->second;
              // PlanCatalogue reads the family name back from the text before the comma, so keep
              // this form.
              level.note = family->name + ", " + StackName(stack);
              found.push_back(Candidate{std::move(level), score});
            }
      }
    }
    // Every family but the first already carries one tolerance as a penalty, so it can end the
    // search here only with an exact match and no repetition penalty.
    const bool goodEnough =
        std::any_of(found.begin(), found.end(), [&](const Candidate& c) { return c.score <= tolerance; });
    if (goodEnough && familiesTried >= 1) break;
    // After twelve families any candidate will do; with none found, the search goes on through the
    // remaining families.
    if (familiesTried >= 12 && !found.empty()) break;
  }
  // A stable sort leaves equal scores in search order, which keeps the result repeatable.
  std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
  if (found.size() > 12) found.resize(12);
  return found;
}

Level MakeLevel(const Slot& slot, int index, const std::vector<std::string>& recent,
                const std::map<std::string, int>& used, std::set<std::string>& taken, const std::string& where) {
  if (!slot.quoted.empty()) {
    Level level = ParseLevel(slot.quoted);
    level.note = "lattice, stacked";
    if (level.HalfTiles() > 0) level.note = "pyramid, staggered";
    // Recorded so that no later searched level can come out as the same layout.
    taken.insert(level.Serialize());
    return level;
  }
  for (Candidate& candidate : SearchShapes(slot, index, recent, used)) {
    Level level = candidate.level;
    // The residual is printed before tuning: positive means tiles are missing, negative means
    // there are too many.
    if (std::getenv("LEVELGEN_DEBUG") != nullptr)
      std::fprintf(stderr, "%s %s residual %d\n", where.c_str(), level.note.c_str(), slot.tiles - level.Tiles());
    // Both settings change the serialized text, so they must be in place before the duplicate
    // check.
    level.wideRow = slot.wideRow;
    level.spaces = slot.spaces;
    if (!TuneTiles(level, slot.tiles, slot.half)) continue;
    // Tuning can change which marks are present, so the half-step demand is checked again on the
    // finished level.
    if (slot.half != (level.HalfTiles() > 0)) continue;
    const std::string text = level.Serialize();
    if (taken.count(text) != 0) continue;
    taken.insert(text);
    return level;
  }
  throw std::runtime_error("no shape fits level " + where);
}

}  // namespace

// A table's position here is also its number in PlanSlots, where it sets the random seed and the
// family offset, so reordering the rows changes the generated levels.
const std::vector<TableTarget>& TableTargets() {
  static const std::vector<TableTarget> specs = {
      {"a1", true, 52, 54, 180, 7, 10, 7, 11, 2, 9, 24},     {"a2", true, 52, 166, 236, 10, 12, 11, 14, 4, 8, 24},
      {"a3", true, 52, 90, 240, 10, 11, 11, 12, 4, 9, 27},   {"a4", true, 52, 150, 260, 12, 13, 14, 14, 4, 6, 37},
      {"a5", true, 51, 182, 260, 12, 13, 12, 15, 4, 9, 20},  {"b1", false, 52, 40, 122, 7, 10, 8, 10, 2, 9, 32},
      {"b2", false, 52, 82, 180, 8, 10, 10, 11, 3, 8, 35},   {"b3", false, 52, 84, 250, 9, 11, 10, 12, 4, 7, 20},
      {"b4", false, 52, 120, 240, 10, 11, 10, 12, 4, 9, 19}, {"b5", false, 52, 162, 252, 11, 12, 11, 14, 4, 8, 30},
      {"b6", false, 52, 182, 260, 12, 12, 12, 14, 3, 9, 24},
  };
  return specs;
}

std::vector<std::vector<Level>> PlanCatalogue() {
  std::vector<std::vector<Level>> tables;
  // Lives outside the table loop so that a layout cannot appear twice in the catalogue, while the
  // family history below starts afresh for each table.
  std::set<std::string> taken;
  int tableNumber = 0;
  for (const TableTarget& target : TableTargets()) {
    const std::vector<Slot> slots = PlanSlots(target, tableNumber);
    std::vector<Level> levels;
    std::vector<std::string> recent;
    std::map<std::string, int> used;
    for (int i = 0; i < kLevelsPerTable; ++i) {
      Level level =
          MakeLevel(slots[static_cast<std::size_t>(i)], i, recent, used, taken, target.name + "[" + std::to_string(i) + "]");
      const std::string family = level.note.substr(0, level.note.find(','));
      // Kind cuts the name at its first space, so letter A and letter M both count as letter,
      // while names without a space count as themselves.
      ++used[Kind(family)];
      recent.push_back(family);
      // Only the last four families are penalised as recent; `used` keeps count for the whole
      // table.
      if (recent.size() > 4) recent.erase(recent.begin());
      levels.push_back(std::move(level));
    }
    tables.push_back(std::move(levels));
    ++tableNumber;
  }
  return tables;
}

}  // namespace levelgen
