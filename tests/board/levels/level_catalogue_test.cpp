/*
 * Holds the built-in level tables to fixed facts: how a level index maps to a table entry, what
 * the text dump prints, and what the levels contain. Study runs both readers over one layout and
 * keeps tiles and extents together as Facts for the content checks. ExpectWellFormed and
 * ExpectStacksStand judge a single level, while EveryTableMeetsItsNumbers gathers figures over 50
 * levels and compares them with that table's row in kTargets. Many figures are exact, so an edit
 * to a level can call for a change in kTargets too.
 */
#include "board/levels/level_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/levels/deftabs.h"
#include "board/levels/layout_reader.h"

namespace tessera::levels {
namespace {

// Within the catalogue an index splits into table index / 50 and entry index % 50: classic 199 is
// entry 49 of the fourth table. The edges are where an error of one would show.
TEST(LevelCatalogue, IndexMappingAtTheTableEdges) {
  EXPECT_EQ(ClassicLayout(0), deftab_a1::deftabs_a1[0]);
  EXPECT_EQ(ClassicLayout(49), deftab_a1::deftabs_a1[49]);
  EXPECT_EQ(ClassicLayout(50), deftab_a2::deftabs_a2[0]);
  EXPECT_EQ(ClassicLayout(199), deftab_a4::deftabs_a4[49]);
  EXPECT_EQ(ClassicLayout(200), deftab_a5::deftabs_a5[0]);
  EXPECT_EQ(ClassicLayout(249), deftab_a5::deftabs_a5[49]);
  EXPECT_EQ(ChallengeLayout(49), deftab_b1::deftabs_b1[49]);
  EXPECT_EQ(ChallengeLayout(50), deftab_b2::deftabs_b2[0]);
  EXPECT_EQ(ChallengeLayout(249), deftab_b5::deftabs_b5[49]);
  EXPECT_EQ(ChallengeLayout(250), deftab_b6::deftabs_b6[0]);
  EXPECT_EQ(ChallengeLayout(299), deftab_b6::deftabs_b6[49]);
  // Just past the catalogue the trailing entries give an empty board.
  for (std::string_view layout : {ClassicLayout(250), ChallengeLayout(300), ChallengeLayout(301)}) {
    EXPECT_EQ(layout, "z");
    EXPECT_EQ(ReadLayout(layout), LayoutExtents{});
  }
  // Outside the arrays the mapping stays in bounds.
  EXPECT_EQ(ClassicLayout(251), "z");
  // 302 is the first index past the 52 entries of the last challenge table; for classic it is 251,
  // as that mode's last table has 51.
  EXPECT_EQ(ChallengeLayout(302), "z");
  EXPECT_EQ(ClassicLayout(-1), "z");
}

TEST(LevelCatalogue, TablesHoldFiftyLevelsAndTrailingEmptyEntries) {
  const std::vector<std::vector<std::string_view>> tables = {
      {std::begin(deftab_a1::deftabs_a1), std::end(deftab_a1::deftabs_a1)},
      {std::begin(deftab_a2::deftabs_a2), std::end(deftab_a2::deftabs_a2)},
      {std::begin(deftab_a3::deftabs_a3), std::end(deftab_a3::deftabs_a3)},
      {std::begin(deftab_a4::deftabs_a4), std::end(deftab_a4::deftabs_a4)},
      {std::begin(deftab_a5::deftabs_a5), std::end(deftab_a5::deftabs_a5)},
      {std::begin(deftab_b1::deftabs_b1), std::end(deftab_b1::deftabs_b1)},
      {std::begin(deftab_b2::deftabs_b2), std::end(deftab_b2::deftabs_b2)},
      {std::begin(deftab_b3::deftabs_b3), std::end(deftab_b3::deftabs_b3)},
      {std::begin(deftab_b4::deftabs_b4), std::end(deftab_b4::deftabs_b4)},
      {std::begin(deftab_b5::deftabs_b5), std::end(deftab_b5::deftabs_b5)},
      {std::begin(deftab_b6::deftabs_b6), std::end(deftab_b6::deftabs_b6)},
  };
  for (std::size_t t = 0; t < tables.size(); ++t) {
    // Table 4 is a5, one entry shorter than the rest. The inner loop wants "z" from entry 50 on
    // and something else below it.
    EXPECT_EQ(tables[t].size(), t == 4 ? 51u : 52u) << "table " << t;
    for (std::size_t i = 0; i < tables[t].size(); ++i)
      EXPECT_EQ(tables[t][i] == "z", i >= 50) << "table " << t << " entry " << i;
  }
}

TEST(LevelCatalogue, QuotedLevelsAreExact) {
  EXPECT_EQ(ClassicLayout(0),
            "###.###-#.#.#.#-###.###-.......-###.###-#.#.#.#-###.###-......./"
            "###.###-#.#.#.#-###.###-.......-###.###-#.#.#.#-###.###-......./z");
  EXPECT_EQ(ClassicLayout(4),
            "######-######-######-######-######-######/.@@@@@-.@@@@@-.@@@@@-.@@@@@-.@@@@@-.@@@@@/"
            ".####.-.####.-.####.-.####.-.####.-.####./..@@@.-..@@@.-..@@@.-..@@@.-..@@@.-..@@@./z");
  EXPECT_EQ(ChallengeLayout(0),
            ".#...#.-###.###-.#...#.-.......-.#...#.-###.###-.#...#.-......./"
            ".#...#.-###.###-.#...#.-.......-.#...#.-###.###-.#...#.-......./z");
}

TEST(LevelCatalogue, DumpListsEveryLevelOnce) {
  std::ostringstream out;
  DumpLayouts(out);
  std::istringstream in(out.str());
  std::string line;
  int classic = 0, challenge = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string mode, layout;
    int index = -1;
    fields >> mode >> index;
    // Reading with >> would stop at the first space and lose the rest of a layout that holds one.
    std::getline(fields, layout);
    ASSERT_FALSE(layout.empty()) << line;
    layout.erase(0, 1);  // the separating space; one layout holds spaces of its own
    if (mode == "classic") {
      // A counter for each mode checks order and completeness together: a skipped or repeated
      // level makes index and counter differ, and the totals catch levels missing at the end.
      EXPECT_EQ(index, classic++);
      EXPECT_EQ(layout, ClassicLayout(index));
    } else {
      EXPECT_EQ(mode, "challenge") << line;
      EXPECT_EQ(index, challenge++);
      EXPECT_EQ(layout, ChallengeLayout(index));
    }
  }
  EXPECT_EQ(classic, 250);
  EXPECT_EQ(challenge, 300);
}

// ---- Content of the whole catalogue ------------------------------------------------

struct Range {
  int lo, hi;
};

// Expected figures for the 50 levels from firstIndex on, which counts within the mode and not
// within the table. Both ends of a Range are included; halfLevels counts levels with at least one
// '@', not the tiles.
struct TableTarget {
  const char* name;
  bool classic;
  int firstIndex;
  Range tiles, maxX, maxY, maxZ;
  int halfLevels;
};

// The maxX and maxY figures are one more than the cells: {12, 12} for b6 means that the widest
// measured row in each of its levels has 11 cells.
const TableTarget kTargets[] = {
    {"a1", true, 0, {54, 180}, {7, 10}, {7, 11}, {2, 9}, 24},
    {"a2", true, 50, {166, 236}, {10, 12}, {11, 14}, {4, 8}, 24},
    {"a3", true, 100, {90, 240}, {10, 11}, {11, 12}, {4, 9}, 27},
    {"a4", true, 150, {150, 260}, {12, 13}, {14, 14}, {4, 6}, 37},
    {"a5", true, 200, {182, 260}, {12, 13}, {12, 15}, {4, 9}, 20},
    {"b1", false, 0, {40, 122}, {7, 10}, {8, 10}, {2, 9}, 32},
    {"b2", false, 50, {82, 180}, {8, 10}, {10, 11}, {3, 8}, 35},
    {"b3", false, 100, {84, 250}, {9, 11}, {10, 12}, {4, 7}, 20},
    {"b4", false, 150, {120, 240}, {10, 11}, {10, 12}, {4, 9}, 19},
    {"b5", false, 200, {162, 252}, {11, 12}, {11, 14}, {4, 8}, 30},
    {"b6", false, 250, {182, 260}, {12, 12}, {12, 14}, {3, 9}, 24},
};

struct Tile {
  int column, row, layer;
  char mark;
};

struct Facts {
  std::string_view layout;
  LayoutExtents board, preview;
  std::vector<Tile> tiles;
};

Facts Study(std::string_view layout) {
  Facts f{layout, {}, ReadPreviewExtents(layout), {}};
  // The callback appends to f.tiles while the layout is read, so f has to exist before its board
  // is filled in.
  f.board = ReadLayout(layout, [&](int c, int r, int l, char mark) { f.tiles.push_back({c, r, l, mark}); });
  return f;
}

std::string_view LayoutOf(bool classic, int index) { return classic ? ClassicLayout(index) : ChallengeLayout(index); }

// What must hold for every single layout, whatever its table.
void ExpectWellFormed(const Facts& f, bool classic, const std::string& where) {
  const std::string_view s = f.layout;
  // Must come first: with fewer than 2 characters the subtraction below wraps round and substr
  // throws. A failure ends only this function, and the caller goes on with the same level.
  ASSERT_GE(s.size(), 3u) << where;
  EXPECT_EQ(s.substr(s.size() - 2), "/z") << where;
  EXPECT_EQ(s.find('z'), s.size() - 1) << where;
  // Only challenge levels may hold spaces, which read as empty cells.
  EXPECT_EQ(s.find_first_not_of(classic ? "#@.-/z" : "#@.-/z "), std::string_view::npos) << where;
  EXPECT_EQ(static_cast<int>(f.tiles.size()), f.board.CardDefAmount) << where;
  EXPECT_EQ(f.board.CardDefAmount % 2, 0) << where;
  EXPECT_LE(f.board.CardDefAmount, 260) << where;
  EXPECT_LE(f.board.DefMaxX, 13) << where;
  EXPECT_LE(f.board.DefMaxY, 15) << where;
  EXPECT_LE(f.board.DefMaxZ, 9) << where;
  for (const Tile& t : f.tiles) {
    EXPECT_LE(t.column, f.board.DefMaxX - 1) << where << " tile beyond the widest row";
    EXPECT_LE(t.row, f.board.DefMaxY - 1) << where;
  }
}

// A tile above the base rests on part of a tile of the layer below; a
// half-step tile spans its own column and the one to its left.
void ExpectStacksStand(const Facts& f, const std::string& where) {
  std::map<std::tuple<int, int, int>, char> cells;
  for (const Tile& t : f.tiles) cells[{t.layer, t.row, t.column}] = t.mark;
  auto covers = [](char mark, int column) {
    return mark == '@' ? std::vector<int>{column - 1, column} : std::vector<int>{column};
  };
  for (const Tile& t : f.tiles) {
    if (t.layer == 0) continue;
    bool rests = false;
    // Support can come from one column away: '@' in column 5 covers 4 and 5 and may stand on '#'
    // in 4, while '#' in 5 may stand on '@' in 6, which covers 5 and 6. Only the same row counts.
    for (int c = t.column - 1; c <= t.column + 1 && !rests; ++c) {
      const auto below = cells.find({t.layer - 1, t.row, c});
      if (below == cells.end()) continue;
      for (int a : covers(t.mark, t.column))
        for (int b : covers(below->second, c)) rests = rests || a == b;
    }
    EXPECT_TRUE(rests) << where << " tile at column " << t.column << " row " << t.row << " layer " << t.layer;
  }
}

bool MirrorSymmetric(const Facts& f) {
  // Taken from the preview because the board is wider on a few classic levels, which would shift
  // the mirror axis.
  const int width = f.preview.DefMaxX - 1;  // the design's own width
  std::set<std::tuple<int, int, int, char>> cells;
  for (const Tile& t : f.tiles) cells.insert({t.layer, t.row, t.column, t.mark});
  for (const Tile& t : f.tiles) {
    // A '@' also covers the column to its left, so its image is named by the right one of the two
    // mirrored columns. At width 7, '#' in 2 goes to 6, and '@' in 3, covering 2 and 3, also goes
    // to 6, covering 5 and 6.
    const int mirror = t.mark == '@' ? width + 2 - t.column : width + 1 - t.column;
    if (cells.count({t.layer, t.row, mirror, t.mark}) == 0) return false;
  }
  return true;
}

// Pearson correlation of the values with their position, from -1 to 1. For {2, 4, 3} it is (30 -
// 27) / sqrt(6 * 6) = 0.5, short of the 0.6 asked below. Equal values throughout divide 0 by 0,
// and the resulting NaN fails EXPECT_GT.
double Correlation(const std::vector<int>& values) {
  const double n = static_cast<double>(values.size());
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double x = static_cast<double>(i), y = values[i];
    sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y;
  }
  return (n * sxy - sx * sy) / std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy));
}

// Equality at both ends also rejects a table that stays inside its range without reaching the
// limits. The values must not be empty, as both iterators are dereferenced.
void ExpectRangeMetExactly(const std::vector<int>& values, Range range, const std::string& what) {
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  EXPECT_EQ(*lo, range.lo) << what;
  EXPECT_EQ(*hi, range.hi) << what;
}

TEST(LevelCatalogue, EveryTableMeetsItsNumbers) {
  for (const TableTarget& target : kTargets) {
    std::vector<int> tiles, maxX, maxY, maxZ;
    int half = 0, mirror = 0;
    for (int i = 0; i < 50; ++i) {
      const int index = target.firstIndex + i;
      const std::string where = std::string(target.classic ? "classic " : "challenge ") + std::to_string(index);
      const Facts f = Study(LayoutOf(target.classic, index));
      ExpectWellFormed(f, target.classic, where);
      ExpectStacksStand(f, where);
      tiles.push_back(f.board.CardDefAmount);
      maxX.push_back(f.board.DefMaxX);
      maxY.push_back(f.board.DefMaxY);
      maxZ.push_back(f.board.DefMaxZ);
      half += f.layout.find('@') != std::string_view::npos ? 1 : 0;
      mirror += MirrorSymmetric(f) ? 1 : 0;
    }
    const std::string table = target.name;
    ExpectRangeMetExactly(tiles, target.tiles, table + " tiles");
    ExpectRangeMetExactly(maxX, target.maxX, table + " DefMaxX");
    ExpectRangeMetExactly(maxY, target.maxY, table + " DefMaxY");
    ExpectRangeMetExactly(maxZ, target.maxZ, table + " DefMaxZ");
    EXPECT_EQ(half, target.halfLevels) << table << " levels with half-step tiles";
    EXPECT_GT(mirror, 25) << table << " mirror-symmetric levels";
    EXPECT_GT(Correlation(tiles), 0.6) << table << " tile counts should rise through the table";
  }
}

// Where the rows closed by '-' differ in width, the preview keeps the last and the board the
// widest, so the two can disagree on DefMaxX.
TEST(LevelCatalogue, PreviewMeasuresDifferOnlyOnTheThreeOddClassicLevels) {
  for (int index = 0; index < kClassicLevels; ++index) {
    const Facts f = Study(ClassicLayout(index));
    const bool odd = index == 6 || index == 180 || index == 244;
    EXPECT_EQ(f.preview.DefMaxY, f.board.DefMaxY) << "classic " << index;
    EXPECT_EQ(f.preview.DefMaxZ, f.board.DefMaxZ) << "classic " << index;
    EXPECT_EQ(f.preview.DefMaxX == f.board.DefMaxX, !odd) << "classic " << index;
    // The preview builds only inside its own box: every tile must lie within it.
    for (const Tile& t : f.tiles) EXPECT_LT(t.column, f.preview.DefMaxX) << "classic " << index;
  }
  const Facts sixth = Study(ClassicLayout(6));
  EXPECT_EQ(sixth.board.CardDefAmount, 126);
  EXPECT_EQ(sixth.board.DefMaxX, 8);
  // The preview is one narrower than the board, yet the loop above allows no tile beyond column 6,
  // so the board's extra column is empty.
  EXPECT_EQ(sixth.preview.DefMaxX, 7);
  for (int index : {180, 244}) {
    const Facts f = Study(ClassicLayout(index));
    EXPECT_EQ(f.board.DefMaxX, 13) << index;
    EXPECT_EQ(f.preview.DefMaxX, 12) << index;
  }
}

TEST(LevelCatalogue, CatalogueWideRules) {
  std::set<std::string_view> seen;
  std::size_t longest = 0;
  int withSpaces = 0;
  for (bool classic : {true, false}) {
    for (int index = 0; index < (classic ? kClassicLevels : kChallengeLevels); ++index) {
      const std::string_view layout = LayoutOf(classic, index);
      // The set compares text across both modes, so a classic level copied into the challenge
      // tables fails as well.
      EXPECT_TRUE(seen.insert(layout).second) << (classic ? "classic " : "challenge ") << index << " repeats a level";
      longest = std::max(longest, layout.size());
      if (layout.find(' ') != std::string_view::npos) {
        EXPECT_FALSE(classic) << index;
        ++withSpaces;
      }
    }
  }
  EXPECT_EQ(longest, 1405u);
  EXPECT_EQ(withSpaces, 1);
}

}  // namespace
}  // namespace tessera::levels
