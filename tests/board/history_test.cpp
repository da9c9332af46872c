// Undo and redo of removed pairs, the deals that end the history, and saved
// games that do or do not fit their level.

#include <gtest/gtest.h>

#include <ostream>

#include "board/board_resources.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/physics.h"
#include "tests/board/board_fixture.h"

namespace tessera::board_test {
namespace {

using Answer = MakeCube::HistoryAnswer;

class History : public BoardTest {
 protected:
  // Four pairs in one row, every tile free: A A B B C C D D in the odd columns.
  void LoadRow() { LoadBoard({{"A.A.B.B.C.C.D.D", "..............."}}); }
  TileCell Column(int column) const { return Cell(column, 1, 0); }
  // The k-th pair of the row (0 = the A's), picked and left to finish leaving.
  void Remove(int k) {
    PickCell(Column(1 + 4 * k));
    PickCell(Column(3 + 4 * k));
    StepSeconds(1.2f);
  }
  std::vector<SavedTile> Tiles() const {
    SavedGame game;
    board->CaptureGame(game);
    return game.tiles;
  }
};

struct RowCase {
  int removed, undos, redos;
};
void PrintTo(const RowCase& c, std::ostream* out) {
  *out << c.removed << " removed, " << c.undos << " undone, " << c.redos << " redone";
}
class HistoryRow : public History, public ::testing::WithParamInterface<RowCase> {};

// Undo and redo bring the board to the state it had after that many removals:
// the same tiles in the same cells with the same faces, resting there under
// their names, with the pair count and the hint pair of that board.
TEST_P(HistoryRow, UndoAndRedoGiveTheBoardOfThatManyRemovals) {
  const RowCase c = GetParam();
  LoadRow();
  std::vector<std::vector<SavedTile>> boards{Tiles()};
  for (int k = 0; k < c.removed; ++k) {
    Remove(k);
    boards.push_back(Tiles());
  }
  for (int k = 0; k < c.undos; ++k) {
    ASSERT_EQ(board->Undo(), Answer::Done);
    StepSeconds(1.0f);
  }
  for (int k = 0; k < c.redos; ++k) {
    ASSERT_EQ(board->Redo(), Answer::Done);
    StepSeconds(1.2f);
  }
  const int after = c.removed - c.undos + c.redos;
  const std::vector<SavedTile> tiles = Tiles();
  EXPECT_EQ(tiles, boards[static_cast<std::size_t>(after)]);
  EXPECT_EQ(PlayStatics::CardAmount, 8 - 2 * after);
  EXPECT_EQ(PlayStatics::enPairAmounmt, 4 - after);
  // The hint pair is the last pair of the board as it is now: the highest face left.
  EXPECT_EQ(Face({board->enPairHitX1, board->enPairHitY1, board->enPairHitZ1}), 4);
  for (const SavedTile& t : tiles) {
    const core::GameObject* object = TileAt({t.x, t.y, t.z});
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(core::Approximately(object->transform().position(), board->CellPosition(t.x, t.y, t.z)));
    EXPECT_EQ(ReadTileCell(object->name()), (TileCell{t.x, t.y, t.z}));
  }
  EXPECT_EQ(board->Undo() == Answer::Done, after > 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HistoryRow,
                         ::testing::Values(RowCase{1, 1, 0}, RowCase{3, 2, 0}, RowCase{3, 2, 1}, RowCase{3, 3, 3},
                                           RowCase{2, 1, 1}));

// Back the way it left: from beside the board, lifted, sideways in, then down.
TEST_F(History, AnUndoneTileFliesBackInTheReverseOfItsExit) {
  LoadRow();
  const TileCell right = Column(15);
  const core::vec3 cell = board->CellPosition(right.x, right.y, right.z);
  PickCell(Column(13));
  PickCell(right);
  StepSeconds(1.2f);
  ASSERT_EQ(board->Undo(), Answer::Done);
  core::GameObject* tile = TileAt(right);
  ASSERT_NE(tile, nullptr);
  EXPECT_NEAR(tile->transform().position().x, cell.x + 1.8f, 1e-4f) << "it comes from the side it left by";
  EXPECT_NEAR(tile->transform().position().z, cell.z - 0.46f, 1e-4f);
  EXPECT_TRUE(board->TilesMoving());
  Step();
  PickCell(right);
  EXPECT_EQ(MakeCube::SeledCount, 0) << "no pick while it flies";
  StepSeconds(0.5f);
  EXPECT_NEAR(tile->transform().position().x, cell.x, 1e-4f) << "over its cell";
  EXPECT_LT(tile->transform().position().z, cell.z - 0.1f) << "still lifted";
  StepSeconds(0.4f);
  EXPECT_TRUE(core::Approximately(tile->transform().position(), cell));
  EXPECT_FALSE(board->TilesMoving());
  PickCell(right);
  EXPECT_EQ(MakeCube::SeledCount, 1) << "picked again once it has landed";
}

TEST_F(History, RefusedWhileTilesMoveAndAtTheLastPair) {
  LoadRow();
  PickCell(Column(1));
  PickCell(Column(3));
  EXPECT_EQ(board->Undo(), Answer::Moving) << "the pair is still leaving";
  StepSeconds(1.2f);
  ASSERT_EQ(board->Undo(), Answer::Done);
  EXPECT_EQ(board->Redo(), Answer::Moving) << "the pair is still coming back";
  StepSeconds(1.0f);
  EXPECT_EQ(board->Undo(), Answer::Nothing) << "nothing before the first removal";
  // A pick of a new pair forgets what could be redone.
  Remove(1);
  EXPECT_EQ(board->Redo(), Answer::Nothing);

  for (int k : {0, 2, 3}) Remove(k);
  EXPECT_EQ(PlayStatics::CardAmount, 0);
  EXPECT_EQ(board->Undo(), Answer::Cleared) << "a cleared board is finished";
  EXPECT_FALSE(board->CanUndo()) << "and its undo button looks it";
  EXPECT_TRUE(MakeCube::FinalFlag);
}

struct DealCase {
  const char* what;
  Layers layers;
  std::vector<TileCell> pair;  // columns and rows counted from the top
  bool requested;
};
void PrintTo(const DealCase& c, std::ostream* out) { *out << c.what; }
class HistoryDeal : public History, public ::testing::WithParamInterface<DealCase> {};

TEST_P(HistoryDeal, ADealOrASpreadStartsANewHistory) {
  const DealCase& c = GetParam();
  LoadBoard(c.layers);
  PickCell(Cell(c.pair[0].x, c.pair[0].y, c.pair[0].z));
  PickCell(Cell(c.pair[1].x, c.pair[1].y, c.pair[1].z));
  if (c.requested) {
    StepSeconds(1.2f);
    PlayStatics::ReshuffleCount = 1;
    Send("SetReshuffle", 0);
  }
  StepSeconds(3.5f);
  const std::vector<SavedTile> dealt = Tiles();
  EXPECT_EQ(board->automaticReshuffles(), c.requested || std::string(c.what) == "column spread" ? 0 : 1);
  EXPECT_EQ(board->Undo(), Answer::StopsAtDeal);
  EXPECT_EQ(Tiles(), dealt) << "nothing comes back";
  EXPECT_EQ(board->Redo(), Answer::Nothing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryDeal,
    ::testing::Values(
        // After the A's, the free tiles B and D differ: an automatic re-deal.
        DealCase{"automatic re-deal", {{"A.A...", "BCDBCD"}}, {{1, 1, 0}, {3, 1, 0}}, false},
        DealCase{"requested reshuffle", {{"A.A.B.B.C.C.D.D", "..............."}}, {{1, 1, 0}, {3, 1, 0}}, true},
        // After the P's, the top A of the tower is the only free tile: a spread.
        DealCase{"column spread",
                 {{"P...P", ".....", "..A..", "....."}, {".....", ".....", "..B.."}, {".....", ".....", "..A.."}},
                 {{1, 1, 0}, {5, 1, 0}},
                 false}));

// ---------------------------------------------------------------- saved games

// A board of the catalogue on its own harness, one at a time.
struct LiveBoard {
  testing_support::Headless harness{{1280, 720}, 7};
  MakeCube* board = nullptr;
  LiveBoard() {
    RegisterBoardResources(harness.engine().resources());
    harness.engine().CreateObject("MjMast");
    board = &harness.engine().CreateObject("Scripts").AddComponent<MakeCube>();
    harness.Step();
  }
  void Pick(TileCell c) {
    const core::GameObject* tile = board->TileAt(c.x, c.y, c.z);
    ASSERT_NE(tile, nullptr);
    board->SeledObject(tile->name());
  }
};

// Classic level 0 as dealt, two pairs removed, one of them undone.
SavedGame Played() {
  LiveBoard live;
  live.board->Start0(0);
  live.harness.StepSeconds(2.5f);
  for (int removed = 0; removed < 2; ++removed) {
    MakeCube& b = *live.board;
    live.Pick({b.enPairHitX1, b.enPairHitY1, b.enPairHitZ1});
    live.Pick({b.enPairHitX2, b.enPairHitY2, b.enPairHitZ2});
    live.harness.StepSeconds(1.2f);
  }
  EXPECT_EQ(live.board->Undo(), Answer::Done);
  live.harness.StepSeconds(1.0f);
  SavedGame game;
  live.board->CaptureGame(game);
  return game;
}

TEST(SavedBoards, ARestoredBoardIsTheSavedOneAndUndoesAsIt) {
  const SavedGame saved = Played();
  ASSERT_EQ(saved.startDeal.size(), 64u);
  ASSERT_EQ(saved.tiles.size(), 62u);
  ASSERT_EQ(saved.undo.size(), 1u);
  ASSERT_EQ(saved.redo.size(), 1u);
  EXPECT_EQ(MakeCube::SavedGameMisfit(saved), "");

  LiveBoard live;
  live.board->Start0(0);
  live.board->RestoreGame(saved);
  live.harness.StepSeconds(1.0f);
  SavedGame again;
  live.board->CaptureGame(again);
  EXPECT_EQ(again, saved);
  EXPECT_EQ(PlayStatics::CardAmount, 62);
  for (const SavedTile& t : saved.tiles) {
    const core::GameObject* object = live.board->TileAt(t.x, t.y, t.z);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(core::Approximately(object->transform().position(), live.board->CellPosition(t.x, t.y, t.z)));
  }
  int removedObjects = 0;
  for (int number = 1; number <= 64; ++number) removedObjects += live.board->TileByNumber(number) == nullptr;
  EXPECT_EQ(removedObjects, 2) << "the removed tiles are gone";

  EXPECT_EQ(live.board->Redo(), Answer::Done);
  live.harness.StepSeconds(1.2f);
  EXPECT_EQ(PlayStatics::CardAmount, 60);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(live.board->Undo(), Answer::Done);
    live.harness.StepSeconds(1.0f);
  }
  EXPECT_EQ(PlayStatics::CardAmount, 64);
  EXPECT_EQ(live.board->Undo(), Answer::Nothing);
  SavedGame start;
  live.board->CaptureGame(start);
  EXPECT_EQ(start.tiles, saved.startDeal) << "all the way back to the first deal";
}

TEST(SavedBoards, AGameThatNoLongerFitsItsLevelIsNamedForWhy) {
  const SavedGame saved = Played();
  struct Case {
    const char* what;
    void (*change)(SavedGame&);
    const char* says;
  };
  const Case cases[] = {
      {"level beyond the catalogue", [](SavedGame& g) { g.level = 250; }, "beyond the 250 levels"},
      {"another level's tiles", [](SavedGame& g) { g.level = 200; }, "the saved deal 64"},
      {"a dealt tile off the layout", [](SavedGame& g) { g.startDeal[0].x = 19; }, "on no cell"},
      {"a number twice", [](SavedGame& g) { g.startDeal[1].number = g.startDeal[0].number; }, "once each"},
      {"a face changed on the board", [](SavedGame& g) { g.tiles[0].face = g.tiles[0].face % 34 + 1; }, "not one of the deal"},
      {"a tile on the board twice", [](SavedGame& g) { g.tiles.push_back(g.tiles[0]); }, "twice"},
      {"a removed tile also on the board",
       [](SavedGame& g) { g.tiles.push_back(g.undo[0].first); },
       "also on the board"},
      {"a pair to redo that is not there", [](SavedGame& g) { g.redo[0].first.x += 1; }, "not on the board"},
  };
  for (const Case& c : cases) {
    SavedGame game = saved;
    c.change(game);
    EXPECT_NE(MakeCube::SavedGameMisfit(game).find(c.says), std::string::npos)
        << c.what << ": " << MakeCube::SavedGameMisfit(game);
  }
}

}  // namespace
}  // namespace tessera::board_test

namespace tessera::board_test {
namespace {

// A wrong second pick: the selection moves on as ever; the tile it leaves gets
// a brief red plate.
TEST_F(History, AWrongSecondPickMarksTheTileItLeaves) {
  LoadRow();
  const TileCell a = Column(1), b = Column(5);
  const core::vec3 at = TileAt(a)->transform().position();
  PickCell(a);
  EXPECT_EQ(board->NoMatchMark(), nullptr) << "a first pick is no mismatch";
  PickCell(b);
  EXPECT_EQ(board->SeledName0, NameAt(b)) << "the selection moved to the new tile";
  EXPECT_EQ(MakeCube::SeledCount, 1);
  ASSERT_NE(board->NoMatchMark(), nullptr);
  EXPECT_TRUE(core::Approximately(board->NoMatchMark()->transform().position(), at + core::vec3(0, 0, 0.075f)));
  EXPECT_EQ(board->NoMatchMark()->GetComponent<core::BoxCollider>(), nullptr) << "a pick never hits it";
  StepSeconds(MakeCube::kNoMatchTime + 0.05f);
  EXPECT_EQ(board->NoMatchMark(), nullptr) << "brief";
  PickCell(Column(7));
  EXPECT_EQ(PlayStatics::CardAmount, 6) << "the B's match";
  EXPECT_EQ(board->NoMatchMark(), nullptr) << "a match is no mismatch";
}

}  // namespace
}  // namespace tessera::board_test
