// Picks, matches, exit animations, the finish and the check after a removal.

#include <gtest/gtest.h>

#include <functional>

#include "board/tile_name.h"
#include "platform/core/engine.h"
#include "tests/board/board_fixture.h"

namespace tessera::board_test {
namespace {

TEST(TileNames, ReadingTheCell) {
  struct Case {
    const char* name;
    std::optional<TileCell> cell;
  };
  const Case cases[] = {
      {"MJ:0:1:2:0", TileCell{1, 2, 0}},   {"MJ:12:10:11:9", TileCell{10, 11, 9}},
      {"MJ:5:3:14:12", TileCell{3, 14, 12}}, {"MJ:0:123:4:5", TileCell{12, 4, 5}},
      {"A:B:1:2:3", TileCell{1, 2, 3}},     {"MJ:0:1:2:3:4", TileCell{1, 2, 3}},
      {"MJ:0:1:2:0x", TileCell{1, 2, 0}},   {"", std::nullopt},
      {"MJ:", std::nullopt},                 {"MJ:0:1:2", std::nullopt},
      {"MJ::::", std::nullopt},              {"MJ:0::2:0", std::nullopt},
      {"MJ:0:1:2:", std::nullopt},           {"MJ:0:x:2:0", std::nullopt},
      {"MJ:0:-1:2:0", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadTileCell(c.name), c.cell) << '"' << c.name << '"';
  EXPECT_EQ(TileName(7, 1, 12, 3), "MJ:7:1:12:3");
  EXPECT_EQ(DeadedName(42), "Deaded42");
}

class Picking : public BoardTest {
 protected:
  // Columns 1, 3, 5, 7 of one row: A B A B, all free.
  void LoadFour() { LoadBoard({{"A.B.A.B", "......."}}); }
  core::vec3 PositionOf(TileCell c) { return TileAt(c)->transform().position(); }
  core::GameObject* Marker0() { return board->childCubeMask0; }
};

TEST_F(Picking, SelectReselectMoveAndMatch) {
  LoadFour();
  const TileCell a1 = Cell(1, 1, 0), b3 = Cell(3, 1, 0), b7 = Cell(7, 1, 0);
  const core::vec3 at = PositionOf(a1);

  PickCell(a1);
  EXPECT_EQ(MakeCube::SeledCount, 1);
  EXPECT_EQ(board->SeledName0, NameAt(a1));
  ASSERT_NE(board->SeledExp, nullptr);
  EXPECT_EQ(board->SeledExp->name(), "MyShockwave");
  EXPECT_FLOAT_EQ(board->SeledExp->transform().position().z, at.z - 0.25f * 0.115f);
  EXPECT_TRUE(Marker0()->activeSelf());
  EXPECT_FLOAT_EQ(Marker0()->transform().position().z, at.z + 0.075f);
  EXPECT_FLOAT_EQ(Marker0()->transform().position().x, at.x);
  EXPECT_FALSE(board->childCubeMask1->activeSelf());

  // The selected tile again changes nothing.
  core::GameObject* firstEffect = board->SeledExp;
  PickCell(a1);
  EXPECT_EQ(board->SeledExp, firstEffect);
  EXPECT_EQ(MakeCube::SeledCount, 1);

  // Another face moves the selection; the old effect goes.
  PickCell(b3);
  EXPECT_EQ(MakeCube::SeledCount, 1);
  EXPECT_EQ(board->TouchLocX0, b3.x);
  EXPECT_NE(board->SeledExp, firstEffect);
  EXPECT_TRUE(firstEffect->destroyed());
  Step();
  EXPECT_EQ(LiveObjectsNamed("MyShockwave"), 1);

  // The same face removes both.
  const int n3 = Number(b3), n7 = Number(b7);
  core::GameObject* tile3 = TileAt(b3);
  core::GameObject* tile7 = TileAt(b7);
  PickCell(b7);
  EXPECT_EQ(PlayStatics::CardAmount, 2);
  EXPECT_EQ(MakeCube::SeledCount, 0);
  EXPECT_FALSE(Marker0()->activeSelf());
  for (TileCell c : {b3, b7}) {
    EXPECT_EQ(Number(c), -1);
    EXPECT_EQ(Face(c), -1);
  }
  EXPECT_EQ(tile3->name(), DeadedName(n3));
  EXPECT_EQ(tile7->name(), DeadedName(n7));
  EXPECT_FLOAT_EQ(board->MaskCanbeSelectTime, 0.01f);
  // A leaving tile cannot be picked.
  Pick(tile3->name());
  EXPECT_EQ(MakeCube::SeledCount, 0);

  // 0.01 s later the board looks at what is left: one pair.
  PlayStatics::enPairAmounmt = -5;
  Step();
  EXPECT_EQ(PlayStatics::enPairAmounmt, 1);
  EXPECT_LE(MakeCube::RepTime, 0);
}

TEST_F(Picking, ExitAnimationLiftsThenSlidesAwayFromTheMiddle) {
  // Column 2 lies at x = 0 with an even width: that tile slides towards +x.
  LoadBoard({{".A.", "B.B", "A.."}});
  const TileCell middle = Cell(2, 1, 0), left = Cell(1, 3, 0);
  ASSERT_FLOAT_EQ(PositionOf(middle).x, 0.0f);
  const core::vec3 start[2] = {PositionOf(middle), PositionOf(left)};
  const core::GameObject* tiles[2] = {TileAt(middle), TileAt(left)};
  PickCell(middle);
  PickCell(left);
  ASSERT_EQ(board->childPreRemovedCubeIdx[0], 4);  // tiles are numbered from the bottom row up
  ASSERT_EQ(board->childPreRemovedCubeIdx[1], 1);

  for (int slot = 0; slot < 2; ++slot) {
    EXPECT_EQ(board->childPreRemovedCubeStep[static_cast<std::size_t>(slot)], 0);
    const float time = board->childPreRemovedCubeTime[static_cast<std::size_t>(slot)];
    EXPECT_GE(time, 0.2f);
    EXPECT_LE(time, 0.45f);
    EXPECT_FLOAT_EQ(board->childPreRemovedCubeObjNewPos[static_cast<std::size_t>(slot)].z,
                    start[slot].z - 4 * 0.115f);
  }

  // Lifting: straight towards the viewer, never past four layer steps.
  StepSeconds(0.2f);
  for (int i = 0; i < 2; ++i) {
    const core::vec3 p = tiles[i]->transform().position();
    EXPECT_FLOAT_EQ(p.x, start[i].x);
    EXPECT_LT(p.z, start[i].z - 0.1f);
  }
  // Sliding: from the middle outwards, 1.8 units aimed at, about 1.35 covered.
  // A slot holds its tile until the tile is destroyed.
  float lastX[2] = {0, 0};
  bool phaseTwoSeen[2] = {false, false};
  for (int frame = 0; frame < 60; ++frame) {
    bool anyLeft = false;
    for (int i = 0; i < 2; ++i) {
      const auto slot = static_cast<std::size_t>(i);
      const int number = board->childPreRemovedCubeIdx[slot];
      if (number < 1) continue;
      anyLeft = true;
      if (board->childPreRemovedCubeStep[slot] == 1) {
        phaseTwoSeen[i] = true;
        EXPECT_FLOAT_EQ(board->childPreRemovedCubeObjNewPos[slot].x, start[i].x + (i == 0 ? 1.8f : -1.8f));
      }
      lastX[i] = board->childCubeObj[static_cast<std::size_t>(number)]->transform().position().x;
    }
    if (!anyLeft) break;
    Step();
  }
  EXPECT_TRUE(phaseTwoSeen[0] && phaseTwoSeen[1]);
  EXPECT_EQ(LiveObjectsNamed("Deaded1") + LiveObjectsNamed("Deaded4"), 0);
  EXPECT_NEAR(lastX[0] - start[0].x, 1.35f, 0.05f);
  EXPECT_NEAR(lastX[1] - start[1].x, -1.35f, 0.05f);
  EXPECT_EQ(board->childPreRemovedCubeIdx[0], -1);
  EXPECT_EQ(board->childPreRemovedCubeIdx[1], -1);
  EXPECT_EQ(board->childCubeObj[1], nullptr);
}

TEST_F(Picking, LastPairRaisesTheFinishFlagHalfASecondLater) {
  LoadBoard({{"A.A", "..."}});
  PickCell(Cell(1, 1, 0));
  PickCell(Cell(3, 1, 0));
  EXPECT_EQ(PlayStatics::CardAmount, 0);
  EXPECT_EQ(PlayStatics::enPairAmounmt, 0);
  EXPECT_FLOAT_EQ(MakeCube::BusyTime, 2.0f);
  EXPECT_FALSE(MakeCube::FinalFlag);
  Step(29);
  EXPECT_FALSE(MakeCube::FinalFlag);
  Step(2);
  EXPECT_TRUE(MakeCube::FinalFlag);
  // No check, no deal: the board is done.
  EXPECT_LE(board->MaskCanbeSelectTime, 0);
  EXPECT_EQ(harness.LogCount("MaskCanbeSelect  "), 0);
}

TEST_F(Picking, NamesThatAreNotAFreeTileOfTheSceneAreIgnored) {
  LoadBoard({{"A.B.AAB", "......."}});
  struct Case {
    const char* name;
    bool createObject;
  };
  const Case cases[] = {
      {"", true},           {"M", true},           {"MJ:", true},          {"MJ:1:2", true},
      {"MJ::::", true},     {"MJ:a:b:c:d", true},   {"MJ:0:99:99:99", true}, {"MJ:0:-1:2:0", true},
      {"MJ:0:1:2:", true},  {"MJ:0:2:2:0", true},   {"XJ:0:1:2:0", true},   {"MJMask0", false},
      {"MJ:0:19:19:9", true}, {"MJ:0:123456:2:0", true},
      {"MJ:7:1:2:0", false},  // the cell of a free tile, but no object has that name
      {"MJ:0:6:2:0", true},   // a tile held on both sides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.createObject) engine().CreateObject(c.name);
    Pick(c.name);
    EXPECT_EQ(PlayStatics::CardAmount, 5);
    EXPECT_EQ(MakeCube::SeledCount, 0);
    EXPECT_EQ(board->SeledExp, nullptr);
  }
  // The name of a free tile is taken, whichever object carries it.
  engine().CreateObject("MJ:99:1:2:0");
  Pick("MJ:99:1:2:0");
  EXPECT_EQ(MakeCube::SeledCount, 1);
  // Another name of the selected cell is not a second tile.
  Pick(NameAt(Cell(1, 1, 0)));
  EXPECT_EQ(MakeCube::SeledCount, 1);
  EXPECT_EQ(PlayStatics::CardAmount, 5);
}

TEST_F(Picking, PicksDuringTheInputLockAreRefused) {
  LoadFour();
  PlayStatics::HintCount = 1;
  ASSERT_EQ(board->MaskCanbeSelect(), 4);
  ASSERT_EQ(board->CheckAllEnPair(), 2);
  Send("SetHint", 0);
  ASSERT_FLOAT_EQ(MakeCube::BusyTime, 0.35f);
  Step(20);
  PickCell(Cell(1, 1, 0));
  EXPECT_EQ(MakeCube::SeledCount, 0);
  Step(2);
  PickCell(Cell(1, 1, 0));
  EXPECT_EQ(MakeCube::SeledCount, 1);
}

// ---------------------------------------------------------------- the check after a removal

TEST_F(Picking, LoneColumnIsSpreadAndItsPairCanBeTaken) {
  LoadBoard({{"C.P.P", "....."}, {"C....", "....."}});
  const TileCell bottom = Cell(1, 1, 0), top = Cell(1, 1, 1);
  const int bottomTile = Number(bottom), topTile = Number(top);
  PickCell(Cell(3, 1, 0));
  PickCell(Cell(5, 1, 0));
  Step();
  // Base tile to the right, the upper one drops into its place.
  EXPECT_EQ(Number(Cell(2, 1, 0)), bottomTile);
  EXPECT_EQ(Number(bottom), topTile);
  EXPECT_EQ(Number(top), -1);
  EXPECT_EQ(Face(top), -1);
  EXPECT_FLOAT_EQ(board->MoveSpeed, 3.0f);
  EXPECT_GT(board->MoveTime, 1.2f);
  EXPECT_GT(MakeCube::BusyTime, 0.45f);
  EXPECT_LE(MakeCube::RepTime, 0);  // a pair is there, nothing to re-deal
  EXPECT_EQ(PlayStatics::enPairAmounmt, 1);

  // They arrive a third of a second later, named after their new cells.
  StepSeconds(0.34f);
  for (TileCell c : {bottom, Cell(2, 1, 0)}) {
    EXPECT_TRUE(core::Approximately(TileAt(c)->transform().position(), board->CellPosition(c.x, c.y, c.z)));
    EXPECT_EQ(NameAt(c), TileName(Number(c), c.x, c.y, c.z));
  }
  StepSeconds(0.2f);
  PickCell(bottom);
  PickCell(Cell(2, 1, 0));
  EXPECT_EQ(PlayStatics::CardAmount, 0);
}

TEST_F(Picking, BoardWithoutPairsIsReshuffledByItself) {
  // After P P: the free C and B show different faces, their twins lie below.
  LoadBoard({{"B.C.P.P", "......."}, {"C.B....", "......."}});
  PlayStatics::HintCount = 1;
  PlayStatics::ReshuffleCount = 3;
  board->MaskCanbeSelect();
  ASSERT_EQ(board->CheckAllEnPair(), 1);
  Send("SetHint", 0);
  ASSERT_NE(board->childCubeHint0, nullptr);
  StepSeconds(0.4f);
  PickCell(Cell(5, 1, 0));
  PickCell(Cell(7, 1, 0));
  ASSERT_EQ(PlayStatics::CardAmount, 4);
  Step();  // the check
  EXPECT_EQ(PlayStatics::enPairAmounmt, 0);
  EXPECT_FLOAT_EQ(MakeCube::RepTime, 1.5f);
  EXPECT_FLOAT_EQ(MakeCube::BusyTime, 2.0f);
  EXPECT_LE(board->ShowHintTime, 0.1f);
  Step(5);
  EXPECT_NE(board->childCubeHint0, nullptr);
  Step(2);
  EXPECT_EQ(board->childCubeHint0, nullptr);
  EXPECT_EQ(LiveObjectsNamed("MjboxHint"), 0);

  EXPECT_EQ(harness.LogCount("MaskCanbeSelect  "), 0);
  StepSeconds(1.5f);
  EXPECT_GE(harness.LogCount("MaskCanbeSelect  0 "), 1);
  EXPECT_GE(PlayStatics::enPairAmounmt, 1);
  EXPECT_EQ(PlayStatics::ReshuffleCount, 3);
}

// A row A A B C B C: after A A only B and C are free and differ, so the board
// re-deals itself 1.5 s later, and the four tiles fly for 2/3 s from there.
class AutomaticReshuffle : public BoardTest {
 protected:
  void SetUp() override {
    LoadBoard({{"AABCBC", "......"}});
    board->MaskCanbeSelect();
    ASSERT_EQ(board->CheckAllEnPair(), 1);
    PickCell(Cell(1, 1, 0));
    PickCell(Cell(2, 1, 0));
    ASSERT_EQ(PlayStatics::CardAmount, 4);
  }
};

TEST_F(AutomaticReshuffle, DropsASelectionMadeJustBeforeIt) {
  PickCell(Cell(3, 1, 0));  // before the check that schedules the re-deal
  ASSERT_EQ(MakeCube::SeledCount, 1);
  Step();
  ASSERT_FLOAT_EQ(MakeCube::RepTime, 1.5f);
  StepSeconds(1.55f);
  ASSERT_GE(PlayStatics::enPairAmounmt, 1) << "re-dealt";
  EXPECT_EQ(MakeCube::SeledCount, 0);
  EXPECT_FALSE(board->childCubeMask0->activeSelf());
}

TEST_F(AutomaticReshuffle, KeepsPicksLockedUntilTheTilesHaveLanded) {
  Step();  // the check
  StepSeconds(2.05f);  // past the 2 s lock, before the tiles land at 2.17 s
  ASSERT_LE(MakeCube::BusyTime, 0.0f);
  ASSERT_TRUE(board->TilesLanding());
  const auto freeTile = [&] {
    for (int column = 3; column <= 6; ++column)
      if (Free(Cell(column, 1, 0))) return Cell(column, 1, 0);
    return Cell(0, 0, 0);
  };
  PickCell(freeTile());
  EXPECT_EQ(MakeCube::SeledCount, 0) << "a tile still in flight was taken";
  StepSeconds(0.15f);
  ASSERT_FALSE(board->TilesLanding());
  for (int column = 3; column <= 6; ++column) {
    const TileCell c = Cell(column, 1, 0);
    EXPECT_TRUE(core::Approximately(TileAt(c)->transform().position(), board->CellPosition(c.x, c.y, c.z)));
  }
  PickCell(freeTile());
  EXPECT_EQ(MakeCube::SeledCount, 1);
}

}  // namespace
}  // namespace tessera::board_test

namespace tessera::board_test {
namespace {

// Each thing the board does has its sound, and a refused command has none.
TEST_F(Picking, SoundsFollowWhatTheBoardDoes) {
  LoadBoard({{"A.B.A.B.C.C", "..........."}});
  board->MaskCanbeSelect();
  board->CheckAllEnPair();
  PlayStatics::HintCount = 1;
  PlayStatics::ReshuffleCount = 1;
  testing_support::RecordingAudio& audio = harness.audio();
  using Sounds = std::vector<std::string>;
  struct {
    const char* what;
    std::function<void()> act;
    Sounds sounds;
  } const steps[] = {
      {"a first pick", [&] { PickCell(Cell(1, 1, 0)); }, {"pick"}},
      {"the same tile again", [&] { PickCell(Cell(1, 1, 0)); }, {}},
      {"another face", [&] { PickCell(Cell(3, 1, 0)); }, {"mismatch"}},
      {"its twin", [&] { PickCell(Cell(7, 1, 0)); }, {"match"}},
      {"the check after the removal", [&] { StepSeconds(0.1f); }, {}},
      {"a hint", [&] { Send("SetHint", 0); }, {"hint"}},
      {"a hint during the lock", [&] { Send("SetHint", 0); }, {}},
      {"a reshuffle", [&] { StepSeconds(0.5f), Send("SetReshuffle", 0); }, {"reshuffle"}},
      {"its deal", [&] { StepSeconds(0.6f); }, {"deal"}},
      {"a reshuffle with none left", [&] { StepSeconds(2), Send("SetReshuffle", 0); }, {}},
  };
  for (const auto& step : steps) {
    step.act();
    EXPECT_EQ(audio.Take(), step.sounds) << step.what;
  }
}

TEST_F(Picking, AnAutomaticReshuffleSoundsAsItIsScheduledAndAgainAsItDeals) {
  LoadBoard({{"A.A.B.C", "......."}});
  PickCell(Cell(1, 1, 0));
  PickCell(Cell(3, 1, 0));
  EXPECT_EQ(harness.audio().Take(), (std::vector<std::string>{"pick", "match"}));
  StepSeconds(0.1f);
  EXPECT_EQ(harness.audio().Take(), std::vector<std::string>{"reshuffle"}) << "B and C make no pair";
  StepSeconds(1.5f);
  EXPECT_EQ(harness.audio().Take(), (std::vector<std::string>{"deal", "reshuffle"}))
      << "B and C never make a pair, so the board deals and then schedules the next deal";
}

}  // namespace
}  // namespace tessera::board_test
