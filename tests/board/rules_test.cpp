// Free tiles and removable pairs.

#include <gtest/gtest.h>

#include <random>

#include "board/levels/level_catalogue.h"
#include "tests/board/board_fixture.h"

namespace tessera::board_test {
namespace {

using Rules = BoardTest;

// Checks which tiles may be picked and how many matching pairs a board offers. Three tests lay out
// small boards by hand; the last fills catalogue layouts with random faces, strips them down to
// nothing and compares the fast scan and count with the plain walk at every stage. Results come
// back partly in fields of the board and PlayStatics, so they have to be read before the next run.
// Wherever pairs are counted, the free mask runs first.
TEST_F(Rules, CoverAndFreeCases) {
  struct Case {
    const char* name;
    Layers layers;
    TileCell tile;  // column, row from the top, layer
    bool covered, free;
  };
  // A half-step tile (small letter) sits half a column to the left of a plain one (capital). In
  // column 2 it is centred at 1.5, so a plain tile above in column 1 overlaps it by half and
  // covers it, while a half-step tile above in column 1 is centred at 0.5 and only touches its
  // edge.
  const Case cases[] = {
      {"half-step under a plain tile to its left", {{".a.", "..."}, {"A..", "..."}}, {2, 1, 0}, true, false},
      {"half-step under a half-step tile to its left", {{".a.", "..."}, {"a..", "..."}}, {2, 1, 0}, false, true},
      {"plain under a half-step tile to its right", {{"A..", "..."}, {".a.", "..."}}, {1, 1, 0}, true, false},
      {"plain under a plain tile to its right", {{"A..", "..."}, {".A.", "..."}}, {1, 1, 0}, false, true},
      {"straight below", {{".A.", "..."}, {".A.", "..."}}, {2, 1, 0}, true, false},
      {"two layers up only", {{".A.", "..."}, {"...", "..."}, {".A.", "..."}}, {2, 1, 0}, false, true},
      {"top layer", {{"AAA", "..."}, {"AAA", "..."}}, {2, 1, 1}, false, false},
      {"first column", {{"AAA", "..."}}, {1, 1, 0}, false, true},
      {"last column", {{"AAA", "..."}}, {3, 1, 0}, false, true},
      {"half-step between half-steps above touches only", {{"..a..", "....."}, {".a.a.", "....."}}, {3, 1, 0}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadBoard(c.layers);
    const TileCell cell = Cell(c.tile.x, c.tile.y, c.tile.z);
    ASSERT_GE(Number(cell), 1);
    EXPECT_EQ(board->CheckSelTwo(cell.x, cell.y, cell.z, 0), c.covered);
    EXPECT_EQ(Free(cell), c.free);
  }
}

TEST_F(Rules, RowNeighbourOfTheSelectedTwinIsFreeAsSecondPick) {
  LoadBoard({{"AAB.", "...."}});
  const TileCell a1 = Cell(1, 1, 0), a2 = Cell(2, 1, 0), b = Cell(3, 1, 0);
  EXPECT_TRUE(Free(a1));
  EXPECT_FALSE(Free(a2));
  EXPECT_TRUE(Free(b));

  board->TouchLocX0 = a1.x, board->TouchLocY0 = a1.y, board->TouchLocZ0 = a1.z;
  // With 1 as the last argument, the selected tile in TouchLoc no longer blocks a2 if it shows the
  // same face; with 0 the selection is ignored.
  EXPECT_TRUE(board->CheckOneCanbeSelect(a2.x, a2.y, a2.z, 1));
  EXPECT_FALSE(board->CheckOneCanbeSelect(a2.x, a2.y, a2.z, 0));
  board->TouchLocX0 = b.x;
  EXPECT_FALSE(board->CheckOneCanbeSelect(a2.x, a2.y, a2.z, 1));

  // The two free tiles are a1 and b. The pair a1 and a2 is counted all the same, because picking
  // a1 first lets a2 follow.
  EXPECT_EQ(board->MaskCanbeSelect(), 2);
  EXPECT_EQ(board->CheckAllEnPair(), 1);
  EXPECT_EQ(PlayStatics::enPairAmounmt, 1);
  EXPECT_EQ((TileCell{board->enPairHitX1, board->enPairHitY1, board->enPairHitZ1}), a1);
  EXPECT_EQ((TileCell{board->enPairHitX2, board->enPairHitY2, board->enPairHitZ2}), a2);

  // And the pick path takes it.
  PickCell(a1);
  PickCell(a2);
  EXPECT_EQ(PlayStatics::CardAmount, 1);
}

TEST_F(Rules, PairCountCases) {
  struct Case {
    const char* name;
    Layers layers;
    int freeTiles, pairs;
    TileCell hintFirst, hintSecond;  // column, row from the top, layer; x -1 for none
  };
  const Case cases[] = {
      // The partner found comes first, the scanning tile second; the pair found last wins.
      {"twins in different layers and rows", {{"A.B.", "....", "..C."}, {"....", "..A."}}, 4, 1, {3, 2, 1}, {1, 1, 0}},
      {"all free tiles differ", {{"ABCD.", "B...."}, {".....", "E...."}}, 3, 0, {-1, 0, 0}, {-1, 0, 0}},
      {"last pair in scan order", {{"A.A.", "...."}, {".B.B", "...."}}, 4, 2, {4, 1, 1}, {2, 1, 1}},
      {"a lone free tile", {{".A.", "..."}, {".B.", "..."}}, 1, 0, {-1, 0, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadBoard(c.layers);
    EXPECT_EQ(board->MaskCanbeSelect(), c.freeTiles);
    EXPECT_EQ(board->CheckAllEnPair(), c.pairs);
    if (c.hintFirst.x < 0) {
      for (int field : {board->enPairHitX1, board->enPairHitY1, board->enPairHitZ1, board->enPairHitX2,
                        board->enPairHitY2, board->enPairHitZ2})
        EXPECT_EQ(field, -1);
    } else {
      EXPECT_EQ((TileCell{board->enPairHitX1, board->enPairHitY1, board->enPairHitZ1}),
                Cell(c.hintFirst.x, c.hintFirst.y, c.hintFirst.z));
      EXPECT_EQ((TileCell{board->enPairHitX2, board->enPairHitY2, board->enPairHitZ2}),
                Cell(c.hintSecond.x, c.hintSecond.y, c.hintSecond.z));
    }
  }
  // The lone free tile: its column is remembered for the spread.
  EXPECT_EQ(board->SelectOneOnlyX, 2);
  EXPECT_EQ(board->SelectOneOnlyY, Cell(2, 1, 1).y);
}

// ---------------------------------------------------------------- fast against the plain walk

struct RuleResults {
  int freeTiles, pairs, onlyX, onlyY, enPairAmounmt;
  std::array<int, 6> hint;
  MakeCube::FlagGrid freeFlags, pairedFlags;
  friend bool operator==(const RuleResults&, const RuleResults&) = default;
};

// Runs one version of the mask and then of the pair count, and takes out what they leave behind,
// because the other version writes to the same fields.
RuleResults Evaluate(MakeCube& board, bool fast) {
  RuleResults r{};
  r.freeTiles = fast ? board.MaskCanbeSelect() : board.MaskCanbeSelectByWalk();
  r.pairs = fast ? board.CheckAllEnPair() : board.CheckAllEnPairByWalk();
  r.onlyX = board.SelectOneOnlyX;
  r.onlyY = board.SelectOneOnlyY;
  r.enPairAmounmt = PlayStatics::enPairAmounmt;
  r.hint = {board.enPairHitX1, board.enPairHitY1, board.enPairHitZ1,
            board.enPairHitX2, board.enPairHitY2, board.enPairHitZ2};
  r.freeFlags = board.childCubeObjEnChk;
  r.pairedFlags = board.childCubeObjTempB;
  return r;
}

// Catalogue layouts with random faces (few kinds, so that neighbour pairs and
// odd leftovers are common), random extra half-step marks, then tiles taken
// away at random a few at a time; at every stage both versions must agree.
TEST(RulesDifferential, FastScanAndCountMatchThePlainWalk) {
  // The fixed seed repeats the same run with a given standard library; another one may shuffle and
  // distribute differently.
  std::mt19937 random(20240601);
  auto board = std::make_unique<MakeCube>();
  int boards = 0;
  for (int mode = 0; mode < 2; ++mode) {
    const int levelCount = mode == 0 ? levels::kClassicLevels : levels::kChallengeLevels;
    for (int level = 0; level < levelCount; level += 3) {
      board->CopyLevelBuffer(mode == 0 ? levels::ClassicLayout(level) : levels::ChallengeLayout(level),
                             MakeCube::kGridZ);
      const int kinds = std::uniform_int_distribution<int>(1, 34)(random);
      const bool extraHalfSteps = level % 2 == 1;
      // Wipes the previous level's values beyond this board's extents, which the loops below don't
      // reach.
      board->childCubeObjIdx.Fill(0);
      board->childCubeObjType.Fill(0);
      std::vector<TileCell> tiles;
      for (int z = 0; z <= MakeCube::DefMaxZ; ++z)
        for (int y = 0; y <= MakeCube::DefMaxY; ++y)
          for (int x = 0; x <= MakeCube::DefMaxX; ++x) {
            board->childCubeObjIdx(x, y, z) = -1;
            // Has to come before the tile test: a mark on an empty place inside the border turns
            // it into a tile, while one on the border stays without.
            if (extraHalfSteps && random() % 5 == 0) board->childCubeObjLoc(x, y, z) = '@';
            // Tiles stay off the border: with DefMaxX 8 they stand in columns 1 to 7.
            if (z < MakeCube::DefMaxZ && board->childCubeObjLoc(x, y, z) != 0 && x >= 1 && y >= 1 &&
                x < MakeCube::DefMaxX && y < MakeCube::DefMaxY) {
              tiles.push_back({x, y, z});
              board->childCubeObjIdx(x, y, z) = static_cast<int>(tiles.size());
              board->childCubeObjType(x, y, z) = std::uniform_int_distribution<int>(1, kinds)(random);
            }
          }
      std::shuffle(tiles.begin(), tiles.end(), random);
      while (true) {
        ++boards;
        const RuleResults walk = Evaluate(*board, false);
        const RuleResults fast = Evaluate(*board, true);
        // If the counts in the message agree, the difference lies in the hint, the lone tile's
        // place, enPairAmounmt or a flag grid.
        ASSERT_TRUE(walk == fast) << "mode " << mode << " level " << level << " tiles " << tiles.size()
                                  << ": free " << walk.freeTiles << "/" << fast.freeTiles << " pairs " << walk.pairs
                                  << "/" << fast.pairs;
        if (tiles.empty()) break;
        // From 1 to 12 tiles, but never more than are left: with 5 on the board a draw of 9 takes
        // 5.
        const std::size_t take = std::min<std::size_t>(tiles.size(), 1 + random() % 12);
        for (std::size_t i = 0; i < take; ++i) {
          const TileCell c = tiles.back();
          tiles.pop_back();
          // childCubeObjLoc keeps its mark, so only these two grids say that the tile is gone.
          board->childCubeObjIdx(c.x, c.y, c.z) = -1;
          board->childCubeObjType(c.x, c.y, c.z) = -1;
        }
      }
    }
  }
  EXPECT_GT(boards, 2000);
}

}  // namespace
}  // namespace tessera::board_test
