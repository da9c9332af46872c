/*
 * Checks how a layout string becomes tiles and board extents. '#' and '@' are tiles, '-' closes a
 * row, '/' closes a layer and 'z' ends the level. Short strings go through ReadLayout and
 * ReadPreviewExtents and the results are compared with values counted by hand. TilesOf gathers
 * what the tile callback reports, so cell positions can be checked apart from the extents.
 */
#include "board/levels/layout_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace tessera::levels {
namespace {

// Columns and rows count from 1, layers from 0, so the first cell of a layout is {1, 1, 0}.
struct Tile {
  int column, row, layer;
  char mark;
  // Lets whole vectors of tiles be compared, so the order in which the reader reports them counts
  // too.
  friend bool operator==(const Tile&, const Tile&) = default;
};

std::vector<Tile> TilesOf(std::string_view layout) {
  std::vector<Tile> tiles;
  ReadLayout(layout, [&](int c, int r, int l, char mark) { tiles.push_back({c, r, l, mark}); });
  return tiles;
}

struct ExtentsCase {
  const char* name;
  std::string layout;
  LayoutExtents board;
};

// The extents are the tiles, the widest measured row plus 1, the most rows in a layer plus 1, and
// the layers: "##-#####/z" gives 7, 2 + 1, 2 + 1 and 1, as the five cells before '/' leave the
// width alone.
TEST(LayoutReader, ExtentsOfWorkedLayouts) {
  const std::vector<ExtentsCase> cases = {
      {"classic first",
       "###.###-#.#.#.#-###.###-.......-###.###-#.#.#.#-###.###-......./"
       "###.###-#.#.#.#-###.###-.......-###.###-#.#.#.#-###.###-......./z",
       {64, 8, 9, 2}},
      {"classic fifth",
       "######-######-######-######-######-######/.@@@@@-.@@@@@-.@@@@@-.@@@@@-.@@@@@-.@@@@@/"
       ".####.-.####.-.####.-.####.-.####.-.####./..@@@.-..@@@.-..@@@.-..@@@.-..@@@.-..@@@./z",
       {108, 7, 7, 4}},
      {"challenge first",
       ".#...#.-###.###-.#...#.-.......-.#...#.-###.###-.#...#.-......./"
       ".#...#.-###.###-.#...#.-.......-.#...#.-###.###-.#...#.-......./z",
       {40, 8, 9, 2}},
      {"empty", "z", {0, 1, 1, 0}},
      {"nothing behind z is read", "##/z##-####/", {2, 1, 2, 1}},
      {"row closed by '/' is not measured", "##-#####/z", {7, 3, 3, 1}},
      {"longer row widens the level", "##-####-##/##-##-##/z", {14, 5, 4, 2}},
      {"unknown characters are empty cells", "#x#?-#\t#/z", {4, 5, 3, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadLayout(c.layout), c.board) << c.name;
}

TEST(LayoutReader, TilesKeepTheirOwnColumnsRowsAndLayers) {
  // A space is an empty cell like '.', the longer middle row does not move the
  // others, and '@' in column 1 stays a tile of column 1.
  EXPECT_EQ(TilesOf("@# #-#.##.#-#/#/z"),
            (std::vector<Tile>{{1, 1, 0, '@'}, {2, 1, 0, '#'}, {4, 1, 0, '#'}, {1, 2, 0, '#'}, {3, 2, 0, '#'},
                               {4, 2, 0, '#'}, {6, 2, 0, '#'}, {1, 3, 0, '#'}, {1, 1, 1, '#'}}));
  EXPECT_EQ(TilesOf("# #/z"), (std::vector<Tile>{{1, 1, 0, '#'}, {3, 1, 0, '#'}}));
  EXPECT_EQ(ReadLayout("# #-#.#/z"), ReadLayout("#.#-# #/z"));
}

TEST(LayoutReader, LongestCatalogueSizeIsReadWhole) {
  // 9 layers of 12 rows of 12 cells: 1405 characters.
  std::string layout;
  for (int l = 0; l < 9; ++l)
    for (int r = 1; r <= 12; ++r) layout += std::string(12, l == 8 && r == 12 ? '#' : '.') + (r < 12 ? '-' : '/');
  layout += 'z';
  ASSERT_EQ(layout.size(), 1405u);
  // The width of 13 comes from rows of empty cells, since the only row with tiles is closed by
  // '/'.
  EXPECT_EQ(ReadLayout(layout), (LayoutExtents{12, 13, 13, 9}));
  const auto tiles = TilesOf(layout);
  ASSERT_EQ(tiles.size(), 12u);
  EXPECT_EQ(tiles.back(), (Tile{12, 12, 8, '#'}));
}

TEST(LayoutReader, ReadingStopsAtTheLimitOrTheEndOfTheString) {
  const std::string zLast = std::string(3996, '#') + "-##/z";  // 'z' is character 4000
  ASSERT_EQ(zLast.size(), 4001u);
  const std::string zAtLimit = zLast.substr(1);  // 'z' is character 4000 of 4000
  const struct {
    const char* name;
    std::string_view layout;
    bool terminated;
  } cases[] = {
      {"'z' beyond 4000 characters", zLast, false},
      {"'z' as the 4000th character", zAtLimit, true},
      {"string ends without 'z'", "##-##/", false},
      {"view ends before a 'z' that follows in memory", std::string_view("##/z", 3), false},
      {"empty string", "", false},
  };
  for (const auto& c : cases) {
    const auto tiles = TilesOf(c.layout);
    const LayoutExtents board = ReadLayout(c.layout);
    if (c.terminated) {
      EXPECT_EQ(board.DefMaxZ, 1) << c.name;
      EXPECT_EQ(static_cast<int>(tiles.size()), board.CardDefAmount) << c.name;
    } else {
      // Without a 'z' in reach the tile callback must not run at all, not even for the complete
      // layer in "##-##/", and the extents stay at {0, 1, 1, 0}.
      EXPECT_EQ(board, LayoutExtents{}) << c.name;
      EXPECT_TRUE(tiles.empty()) << c.name;
      EXPECT_EQ(ReadPreviewExtents(c.layout).DefMaxZ, 0) << c.name;
    }
  }
  // Dropping one character leaves 3995 tiles before '-' and 2 after it.
  EXPECT_EQ(ReadLayout(zAtLimit).CardDefAmount, 3997);
}

TEST(LayoutReader, PreviewKeepsTheLastMeasuresNotTheLargest) {
  // Rows of 4 then 2 cells closed by '-'; layers of 3 then 1 rows.
  const std::string layout = "####-##-#/#/z";
  EXPECT_EQ(ReadLayout(layout), (LayoutExtents{8, 5, 4, 2}));
  // The last row closed by '-' has 2 cells and the last layer has 1 row, which gives 3 and 2 where
  // ReadLayout keeps 4 + 1 and 3 + 1.
  EXPECT_EQ(ReadPreviewExtents(layout), (LayoutExtents{8, 3, 2, 2}));
  // Unterminated: the preview keeps its measures but gets no layers.
  EXPECT_EQ(ReadPreviewExtents("###-#/##"), (LayoutExtents{6, 4, 3, 0}));
  // A rectangular layout measures the same both ways.
  const std::string even = "###-###/.#.-.#./z";
  EXPECT_EQ(ReadPreviewExtents(even), ReadLayout(even));
}

}  // namespace
}  // namespace tessera::levels
