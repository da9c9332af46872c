// Deals, the column spread, tile motion, hints and reshuffles.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/engine.h"
#include "tests/board/board_fixture.h"

namespace tessera::board_test {
namespace {

using Deals = BoardTest;

struct Arrangement {
  std::set<std::tuple<int, int, int>> cells;
  std::multiset<int> faces;
  std::set<int> numbers;
  friend bool operator==(const Arrangement&, const Arrangement&) = default;
};

Arrangement ArrangementOf(const MakeCube& board) {
  Arrangement a;
  for (int z = 0; z < MakeCube::DefMaxZ; ++z)
    for (int y = 0; y < MakeCube::DefMaxY; ++y)
      for (int x = 0; x < MakeCube::DefMaxX; ++x)
        if (board.childCubeObjIdx(x, y, z) >= 1) {
          a.cells.insert({x, y, z});
          a.faces.insert(board.childCubeObjType(x, y, z));
          a.numbers.insert(board.childCubeObjIdx(x, y, z));
        }
  return a;
}

// "MaskCanbeSelect  i f" lines of the log, as (i, f).
std::vector<std::pair<int, int>> DealLines(const testing_support::Headless& harness, core::Engine& engine) {
  (void)harness;
  std::vector<std::pair<int, int>> lines;
  for (const std::string& line : engine.log().captured()) {
    if (!line.starts_with("MaskCanbeSelect  ")) continue;
    std::istringstream in(line.substr(17));
    int attempt = -1, freeTiles = -1;
    in >> attempt >> freeTiles;
    lines.emplace_back(attempt, freeTiles);
  }
  return lines;
}

TEST_F(Deals, FirstDealStopsAtAPairMovesAtOnceAndLandsAfterTwoThirdsOfASecond) {
  Send("Start0", 0);
  const Arrangement before = ArrangementOf(*board);
  Step();  // the deal timer runs out in this frame

  EXPECT_EQ(ArrangementOf(*board), before);
  const auto lines = DealLines(harness, engine());
  ASSERT_FALSE(lines.empty());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].first, static_cast<int>(i));
  EXPECT_GE(PlayStatics::enPairAmounmt, 1);
  EXPECT_GE(board->enPairHitX1, 1);
  EXPECT_FLOAT_EQ(board->MoveSpeed, 1.5f);

  // The motion step of the same frame has already moved every tile one step.
  const float dt = harness.dt();
  int moving = 0;
  for (int z = 0; z < MakeCube::DefMaxZ; ++z)
    for (int y = 1; y < MakeCube::DefMaxY; ++y)
      for (int x = 1; x < MakeCube::DefMaxX; ++x) {
        core::GameObject* tile = TileAt({x, y, z});
        if (!tile) continue;
        ++moving;
        const core::vec3 expected = core::MoveTowards(board->childCubeObjOrgPos(x, y, z), board->CellPosition(x, y, z),
                                                      board->childCubeObjDistance(x, y, z) * 1.5f * dt);
        EXPECT_TRUE(core::Approximately(tile->transform().position(), expected));
        EXPECT_EQ(tile->name(), TileName(Number({x, y, z}), x, y, z));
      }
  EXPECT_EQ(moving, 64);

  auto allResting = [&] {
    for (int z = 0; z < MakeCube::DefMaxZ; ++z)
      for (int y = 1; y < MakeCube::DefMaxY; ++y)
        for (int x = 1; x < MakeCube::DefMaxX; ++x)
          if (core::GameObject* tile = TileAt({x, y, z});
              tile && !core::Approximately(tile->transform().position(), board->CellPosition(x, y, z)))
            return false;
    return true;
  };
  Step(38);
  EXPECT_FALSE(allResting());
  Step(2);
  EXPECT_TRUE(allResting());
}

TEST_F(Deals, ReDealWithRarePairsLogsEveryAttempt) {
  // Two free tiles over many covered ones: most attempts find no pair.
  LoadBoard({{"ABCDEF", "ABCDEF"}, {"A....F", "A....F"}});
  const Arrangement before = ArrangementOf(*board);
  MakeCube::RepTime = 0.01f;
  Step();
  EXPECT_EQ(ArrangementOf(*board), before);
  const auto lines = DealLines(harness, engine());
  ASSERT_FALSE(lines.empty());
  ASSERT_LE(lines.size(), 120u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].first, static_cast<int>(i));
    EXPECT_EQ(lines[i].second, 4);
  }
  EXPECT_GE(PlayStatics::enPairAmounmt, 1);
}

TEST_F(Deals, TowerOfThreeSpreadsRightDownLeft) {
  LoadBoard({{"P...P", ".....", "..A..", "....."}, {".....", ".....", "..B.."}, {".....", ".....", "..A.."}});
  const int base = Number(Cell(3, 3, 0)), middle = Number(Cell(3, 3, 1)), top = Number(Cell(3, 3, 2));
  PickCell(Cell(1, 1, 0));
  PickCell(Cell(5, 1, 0));
  Step();
  EXPECT_EQ(Number(Cell(4, 3, 0)), base);
  EXPECT_EQ(Number(Cell(3, 3, 0)), middle);
  EXPECT_EQ(Number(Cell(2, 3, 0)), top);
  for (int layer : {1, 2}) {
    EXPECT_EQ(Number(Cell(3, 3, layer)), -1);
    EXPECT_EQ(Face(Cell(3, 3, layer)), -1);
  }
  // The two A's now lie apart in one row: a pair, and the hint points at it.
  EXPECT_EQ(PlayStatics::enPairAmounmt, 1);
  EXPECT_EQ((TileCell{board->enPairHitX1, board->enPairHitY1, board->enPairHitZ1}), Cell(4, 3, 0));
  EXPECT_EQ((TileCell{board->enPairHitX2, board->enPairHitY2, board->enPairHitZ2}), Cell(2, 3, 0));
  EXPECT_LE(MakeCube::RepTime, 0);
}

TEST_F(Deals, SpreadKeepsInsideTheBoardAndFollowsTheMarksOfItsCells) {
  LoadBoard({{"....", "AB.."}, {"....", "C..."}});
  const int a = Number(Cell(1, 2, 0)), c = Number(Cell(1, 2, 1));
  // The cell above the column carries a half-step mark without a tile.
  const TileCell above = Cell(1, 1, 0);
  board->childCubeObjLoc(above.x, above.y, above.z) = '@';
  board->SelectOneOnlyX = 1;
  board->SelectOneOnlyY = 1;
  EXPECT_EQ(board->CaleZAmount(), 1);
  // Right is taken, left is column 0: the base tile goes up a row; the top one drops.
  EXPECT_EQ(Number(above), a);
  EXPECT_EQ(Number(Cell(1, 2, 0)), c);
  EXPECT_EQ(board->childCubeObjIdx(0, 1, 0), -1);
  EXPECT_EQ(board->childCubeObjIdx(1, 0, 0), -1);

  board->MoveSpeed = 3;
  board->MoveTime = 1.25f;
  StepSeconds(1.3f);
  EXPECT_FLOAT_EQ(TileAt(above)->transform().position().x, board->CaleLocPointX(1, 0, 1));
  EXPECT_FLOAT_EQ(TileAt(Cell(1, 2, 0))->transform().position().x, board->CaleLocPointX(1, 0, 0));
  EXPECT_FLOAT_EQ(TileAt(Cell(1, 2, 0))->transform().position().z, board->CaleLocPointZ(0));
  // On the half-step cell the tile follows the half-step rules: the tile below
  // and to the right of it would now be covered by a plain tile at column 0 only.
  EXPECT_TRUE(Free(above));
}

TEST_F(Deals, SpreadWithoutAPairAndAFailedReDealAreNotTheEnd) {
  // After P P the lone column C over D is spread into a row C D: no pair.
  LoadBoard({{"P...P", ".....", "..D..", "....."}, {".....", ".....", "..C.."}});
  PickCell(Cell(1, 1, 0));
  PickCell(Cell(5, 1, 0));
  Step();
  EXPECT_EQ(Number(Cell(3, 3, 1)), -1);
  EXPECT_EQ(PlayStatics::enPairAmounmt, 0);
  EXPECT_FLOAT_EQ(MakeCube::RepTime, 1.5f);
  EXPECT_FLOAT_EQ(MakeCube::BusyTime, 2.0f);

  // C and D can never pair: every attempt misses, and the board looks again.
  ASSERT_TRUE(harness.StepUntil([&] { return harness.LogCount("MaskCanbeSelect  119 2") == 1; }, 100));
  EXPECT_EQ(harness.LogCount("MaskCanbeSelect  "), 120);
  // The check runs in the same frame, right after the re-deal, and schedules the next one.
  EXPECT_FLOAT_EQ(MakeCube::RepTime, 1.5f);
  EXPECT_FLOAT_EQ(MakeCube::BusyTime, 2.0f);
}

// ---------------------------------------------------------------- hints

using Hints = BoardTest;

TEST_F(Hints, RefusalsKeepTheCounter) {
  LoadBoard({{"A.A.B.B", "......."}});
  PlayStatics::HintCount = 2;
  Send("SetHint", 0);  // no pair counted yet
  EXPECT_EQ(PlayStatics::HintCount, 2);
  EXPECT_EQ(board->childCubeHint0, nullptr);

  board->MaskCanbeSelect();
  board->CheckAllEnPair();
  MakeCube::BusyTime = 0.2f;
  Send("SetHint", 0);
  EXPECT_EQ(PlayStatics::HintCount, 2);

  MakeCube::BusyTime = 0;
  Send("SetHint", 0);
  EXPECT_EQ(PlayStatics::HintCount, 1);
  StepSeconds(0.5f);
  Send("SetHint", 0);  // one is on show
  EXPECT_EQ(PlayStatics::HintCount, 1);

  PlayStatics::HintCount = 0;
  StepSeconds(10.1f);
  ASSERT_LE(board->ShowHintTime, 0);
  Send("SetHint", 0);
  EXPECT_EQ(PlayStatics::HintCount, 0);
  EXPECT_EQ(board->childCubeHint0, nullptr);
}

TEST_F(Hints, MarkersStandOnTheLastPairAndGoAfterAPick) {
  // The half-step pair is found last.
  LoadBoard({{"B.B.a.a", "......."}});
  PlayStatics::HintCount = 1;
  board->MaskCanbeSelect();
  board->CheckAllEnPair();
  PickCell(Cell(1, 1, 0));
  ASSERT_EQ(MakeCube::SeledCount, 1);

  Send("SetHint", 0);
  EXPECT_EQ(PlayStatics::HintCount, 0);
  EXPECT_EQ(MakeCube::SeledCount, 0);
  EXPECT_FALSE(board->childCubeMask0->activeSelf());
  EXPECT_FLOAT_EQ(board->ShowHintTime, 10.5f);
  EXPECT_FLOAT_EQ(MakeCube::BusyTime, 0.35f);
  const TileCell first = Cell(7, 1, 0), second = Cell(5, 1, 0);
  for (auto [marker, cell] : {std::pair{board->childCubeHint0, first}, std::pair{board->childCubeHint1, second}}) {
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->name(), "MjboxHint");
    const core::vec3 expected = board->CellPosition(cell.x, cell.y, cell.z) + core::vec3(0, 0, 0.075f);
    EXPECT_TRUE(core::Approximately(marker->transform().position(), expected));
    EXPECT_FLOAT_EQ(marker->transform().position().x, board->CaleLocPointX(cell.x, 0, 1));
    EXPECT_NEAR(marker->transform().eulerAngles().y, 180.0f, 1e-3f);
  }

  StepSeconds(0.4f);
  PickCell(Cell(1, 1, 0));
  EXPECT_FLOAT_EQ(board->ShowHintTime, 0.3f);
  StepSeconds(0.25f);
  EXPECT_EQ(LiveObjectsNamed("MjboxHint"), 2);
  StepSeconds(0.1f);
  EXPECT_EQ(LiveObjectsNamed("MjboxHint"), 0);
}

TEST_F(Hints, UntouchedHintLastsTenAndAHalfSeconds) {
  LoadBoard({{"A.A", "..."}});
  PlayStatics::HintCount = 1;
  board->MaskCanbeSelect();
  board->CheckAllEnPair();
  Send("SetHint", 0);
  StepSeconds(10.45f);
  EXPECT_EQ(LiveObjectsNamed("MjboxHint"), 2);
  StepSeconds(0.1f);
  EXPECT_EQ(LiveObjectsNamed("MjboxHint"), 0);
}

// ---------------------------------------------------------------- reshuffles

using Reshuffles = BoardTest;

TEST_F(Reshuffles, RequestReDealsLaterClearsMarkersAndRefusesRepeats) {
  Send("Start0", 0);
  Step();
  PlayStatics::HintCount = 2;
  PlayStatics::ReshuffleCount = 2;
  StepSeconds(1.0f);
  Send("SetHint", 0);
  ASSERT_NE(board->childCubeHint0, nullptr);
  StepSeconds(0.4f);
  const Arrangement before = ArrangementOf(*board);
  engine().log().ClearCaptured();

  Send("SetReshuffle", 0);
  EXPECT_EQ(PlayStatics::ReshuffleCount, 1);
  EXPECT_FLOAT_EQ(MakeCube::RepTime, 0.5f);
  EXPECT_FLOAT_EQ(MakeCube::BusyTime, 1.2f);
  EXPECT_EQ(board->childCubeHint0, nullptr);
  EXPECT_EQ(board->childCubeHint1, nullptr);
  EXPECT_GT(board->ShowHintTime, 0);  // still running
  Step();
  EXPECT_EQ(LiveObjectsNamed("MjboxHint"), 0);

  StepSeconds(0.3f);
  Send("SetReshuffle", 0);  // within the lock
  EXPECT_EQ(PlayStatics::ReshuffleCount, 1);
  EXPECT_EQ(harness.LogCount("MaskCanbeSelect  "), 0);
  StepSeconds(0.25f);
  EXPECT_GE(harness.LogCount("MaskCanbeSelect  0 "), 1);
  EXPECT_EQ(ArrangementOf(*board), before);

  // No new hint before the first one's 10.5 s are up, then one on the new arrangement.
  StepSeconds(1.0f);
  Send("SetHint", 0);
  EXPECT_EQ(PlayStatics::HintCount, 1);
  StepSeconds(8.6f);
  Send("SetHint", 0);
  EXPECT_EQ(PlayStatics::HintCount, 0);
  const TileCell a{board->enPairHitX1, board->enPairHitY1, board->enPairHitZ1};
  const TileCell b{board->enPairHitX2, board->enPairHitY2, board->enPairHitZ2};
  EXPECT_GE(Number(a), 1);
  EXPECT_GE(Number(b), 1);
  EXPECT_EQ(Face(a), Face(b));
  EXPECT_TRUE(Free(a) || Free(b));
  EXPECT_TRUE(core::Approximately(board->childCubeHint0->transform().position(),
                                  board->CellPosition(a.x, a.y, a.z) + core::vec3(0, 0, 0.075f)));
}

TEST_F(Reshuffles, RequestDropsTheSelectionAndNeedsACounter) {
  LoadBoard({{"A.A", "..."}});
  PickCell(Cell(1, 1, 0));
  ASSERT_EQ(MakeCube::SeledCount, 1);
  PlayStatics::ReshuffleCount = 0;
  Send("SetReshuffle", 0);
  EXPECT_LE(MakeCube::RepTime, 0);
  EXPECT_EQ(MakeCube::SeledCount, 1);

  PlayStatics::ReshuffleCount = 1;
  Send("SetReshuffle", 0);
  EXPECT_EQ(PlayStatics::ReshuffleCount, 0);
  EXPECT_EQ(MakeCube::SeledCount, 0);
  EXPECT_FALSE(board->childCubeMask0->activeSelf());
}

}  // namespace
}  // namespace tessera::board_test
