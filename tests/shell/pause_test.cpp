// The pause of the game screen on the real scene: P, the pause button and
// leaving the window pause; the panel covers the board, the clock and the
// board's timers stand however long the pause lasts, and any key or press goes
// on without acting on the game. A finished level does not pause.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "board/make_cube.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ui.h"
#include "play/demo_player.h"
#include "play/pause_script.h"
#include "play/play_script.h"
#include "progress/scene_names.h"
#include "progress/selection_statics.h"
#include "shell/scenes/scene_list.h"
#include "tests/support/headless.h"

namespace {

using tessera::MakeCube;
using tessera::PauseScript;
using tessera::PlayScript;

struct PauseFixture {
  // Brings the classic level to a state where a player could act. The first step comes before the
  // lookups so that they run on a scene that has had a frame. The wait then ends when the screen
  // reaches step 1007 with the board at rest, within 600 frames, and one more second passes before
  // a test begins.
  PauseFixture() {
    shell::RegisterAllScenes(h.engine());
    tessera::SelectionStatics::SelThemes = 0;
    tessera::SelectionStatics::SelLevelA = 0;
    h.engine().StartFirstScene(tessera::scenes::kClassicGame);
    h.Step();
    screen = h.engine().Find("PlayScript")->GetComponent<PlayScript>();
    board = h.engine().Find("Scripts")->GetComponent<MakeCube>();
    pause = h.engine().Find("Pause")->GetComponent<PauseScript>();
    panel = h.engine().Find("PausePanel");
    EXPECT_TRUE(h.StepUntil([&] { return screen->RunStep == 1007 && tessera::BoardAtRest(*board); }, 600));
    h.StepSeconds(1);
  }
  core::vec2 CentreOf(const char* path) {
    // The rect holds its corner in x and y and its size in z and w, so (100, 40, 60, 20) gives the
    // centre (130, 50).
    const core::vec4 r = h.engine().Find(path)->GetComponent<core::UiRect>()->ScreenRect();
    return {r.x + r.z / 2, r.y + r.w / 2};
  }
  // Where a tap would pick a free tile.
  core::vec2 AFreeTile() {
    const auto* camera = h.engine().Find("Main Camera")->GetComponent<core::Camera>();
    // Takes the first tile that passes both tests: the board lets it be selected, and the camera
    // has a point where a tap would hit it. Empty cells are skipped before the board is asked.
    for (int z = 0; z < MakeCube::kGridZ; ++z)
      for (int y = 1; y < MakeCube::kGridY; ++y)
        for (int x = 1; x < MakeCube::kGridX; ++x)
          if (const core::GameObject* tile = board->TileAt(x, y, z); tile && board->CheckOneCanbeSelect(x, y, z, 0))
            if (const auto point = tessera::TapPointFor(h.engine(), *camera, *tile)) return *point;
    ADD_FAILURE() << "no free tile in view";
    // The failure above does not stop the test, so a point still has to be returned.
    return {};
  }

  // The constructor body fills the pointers below from this engine's scene; they are borrowed and
  // must not be deleted here.
  testing_support::Headless h;
  PlayScript* screen = nullptr;
  MakeCube* board = nullptr;
  PauseScript* pause = nullptr;
  core::GameObject* panel = nullptr;
};

TEST(Pause, StopsTheClockAndHidesTheBoardUntilAnyKeyOrPress) {
  using Act = std::function<void(PauseFixture&)>;
  const struct {
    const char* pausedBy;
    Act pauseIt;
    const char* resumedBy;
    Act resume;
  } cases[] = {
      {"P", [](PauseFixture& f) { f.h.Key(core::Key::P); }, "another key", [](PauseFixture& f) { f.h.Key(core::Key::Other); }},
      {"the window left", [](PauseFixture& f) { f.h.engine().input().WindowLeft(); },
       "a tap on a tile", [](PauseFixture& f) { f.h.Tap(f.AFreeTile()); }},
      {"the pause button", [](PauseFixture& f) { f.h.Tap(f.CentreOf("MenuPanel/Canvas/PbPause")); },
       "Escape", [](PauseFixture& f) { f.h.Key(core::Key::Escape); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pausedBy << ", then " << c.resumedBy);
    // A new fixture for each case, so no pause, clock or selection carries over from the one
    // before.
    PauseFixture f;
    ASSERT_FALSE(f.panel->activeSelf());
    c.pauseIt(f);
    f.h.Step();
    ASSERT_TRUE(f.pause->paused());
    EXPECT_TRUE(f.panel->activeSelf()) << "the board is covered";
    // Both values are read after the pausing frame, so they are what the long wait is compared
    // with.
    const float clock = f.screen->CurrentRunTime;
    const float shown = f.screen->KeyBusyTime;

    f.h.Step(30 * 60);  // nobody comes back for half a minute (engine time stands, so frames count it)
    EXPECT_TRUE(f.pause->paused());
    EXPECT_NEAR(f.screen->CurrentRunTime, clock, f.h.dt());
    EXPECT_EQ(f.screen->KeyBusyTime, shown) << "the screen's timers stand too";
    EXPECT_GT(f.h.engine().NextChangeIn(), 3600.0f) << "nothing changes by itself: the window may sleep on input";

    c.resume(f);
    f.h.Step();
    EXPECT_FALSE(f.pause->paused());
    EXPECT_FALSE(f.panel->activeSelf());
    f.h.StepSeconds(1);
    // At 60 frames a second the margin is 0.05 s: a clock held at 2.5 must now read between 3.45
    // and 3.55. Time counted during the pause would add about 30.
    EXPECT_NEAR(f.screen->CurrentRunTime, clock + 1, 3 * f.h.dt()) << "the clock goes on from where it stood";
    // This matters most for the tap case, which aims at a tile that could be selected if the press
    // reached the board.
    EXPECT_EQ(MakeCube::SeledCount, 0) << "the press that ends the pause picks nothing";
    EXPECT_EQ(PlayScript::CardAmount, 64);
  }
}

TEST(Pause, AFinishedLevelDoesNotPause) {
  PauseFixture f;
  // Ends the level by its flag instead of playing it out; the pause is tried only once the screen
  // has taken up the finish.
  MakeCube::FinalFlag = true;
  ASSERT_TRUE(f.h.StepUntil([&] { return f.screen->GameOverType == 2; }, 120));
  // Both triggers come before the checks, so a pause from either one would show.
  f.h.engine().input().WindowLeft();
  f.h.Key(core::Key::P);
  f.h.Step();
  EXPECT_FALSE(f.pause->paused());
  EXPECT_FALSE(f.panel->activeSelf());
  EXPECT_FALSE(f.h.engine().screenHeld());
}

}  // namespace
