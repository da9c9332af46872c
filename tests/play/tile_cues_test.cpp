// The board's cues on small boards: blocked tiles dimmed by the board's own
// free test (the selection included), the setting and its key, and the shake
// of a blocked pick that the board still ignores.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/rendering.h"
#include "play/tile_cues.h"
#include "progress/view_settings.h"
#include "tests/board/board_fixture.h"

namespace {

using tessera::MakeCube;
using tessera::TileCues;
using tessera::board_test::BoardTest;

class TileCuesTest : public BoardTest {
 protected:
  TileCuesTest() {
    cues = &scripts->AddComponent<TileCues>();
    Step();
  }
  // The colour scale the tile is drawn with, the same on all its parts.
  float Shade(tessera::TileCell c) {
    float shade = -1;
    for (core::GameObject* part : TileAt(c)->children()) {
      const float s = part->GetComponent<core::MeshRenderer>()->tint.x;
      EXPECT_TRUE(shade < 0 || shade == s);
      shade = s;
    }
    return shade;
  }
  TileCues* cues = nullptr;
};

TEST_F(TileCuesTest, BlockedTilesAreDimmedUntilSwitchedOffByTheKey) {
  // A row A A B under a lone C over the B: the middle A is held from both
  // sides and the B is covered (a board keeps an empty row at its foot).
  LoadBoard({{"AAB", "..."}, {"..C", "..."}});
  Step();
  const float dimmed = TileCues::kDimmed;
  EXPECT_EQ(Shade(Cell(1, 1, 0)), 1.0f);
  EXPECT_EQ(Shade(Cell(2, 1, 0)), dimmed);
  EXPECT_EQ(Shade(Cell(3, 1, 0)), dimmed);
  EXPECT_EQ(Shade(Cell(3, 1, 1)), 1.0f);

  // With the first A selected its twin beside it may be picked: it lights up.
  PickCell(Cell(1, 1, 0));
  Step();
  EXPECT_EQ(MakeCube::SeledCount, 1);
  EXPECT_EQ(Shade(Cell(2, 1, 0)), 1.0f);
  EXPECT_EQ(Shade(Cell(3, 1, 0)), dimmed);

  harness.Key(core::Key::D);
  Step();
  EXPECT_FALSE(cues->dimBlocked);
  EXPECT_FALSE(tessera::ReadDimBlocked(engine().prefs())) << "stored";
  EXPECT_EQ(Shade(Cell(3, 1, 0)), 1.0f);
  harness.Key(core::Key::D);
  Step();
  EXPECT_TRUE(tessera::ReadDimBlocked(engine().prefs()));
  EXPECT_EQ(Shade(Cell(3, 1, 0)), dimmed);
}

TEST_F(TileCuesTest, ABlockedPickShakesTheTileAndChangesNothingElse) {
  LoadBoard({{"AAB", "..."}, {"..C", "..."}});
  Step();
  core::GameObject* covered = TileAt(Cell(3, 1, 0));
  const core::quat rest = covered->transform().localRotation();
  const core::vec3 at = covered->transform().position();

  PickCell(Cell(3, 1, 0));
  EXPECT_EQ(MakeCube::SeledCount, 0) << "the board still ignores it";
  EXPECT_TRUE(cues->shaking());
  Step(5);
  EXPECT_GT(glm::angle(covered->transform().localRotation() * glm::inverse(rest)), glm::radians(1.0f));
  harness.StepSeconds(TileCues::kShakeTime);
  EXPECT_FALSE(cues->shaking());
  EXPECT_EQ(covered->transform().localRotation(), rest) << "back at rest exactly";
  EXPECT_EQ(covered->transform().position(), at);

  // A free tile is taken, not shaken; nor is a blocked one during the board's lock.
  PickCell(Cell(1, 1, 0));
  EXPECT_EQ(MakeCube::SeledCount, 1);
  EXPECT_FALSE(cues->shaking());
  MakeCube::BusyTime = 1;
  PickCell(Cell(3, 1, 0));
  EXPECT_FALSE(cues->shaking());
}

}  // namespace
