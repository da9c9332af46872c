// The game screen: level start, allowance, framing, layout offset, buttons,
// clock and texts, finish and record, next level and home.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "board/make_cube.h"
#include "progress/advert_requests.h"
#include "progress/selection_statics.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "tests/play/play_fixture.h"

namespace play_test {
namespace {

using tessera::MakeCube;
using tessera::SelectionStatics;
using tessera::PlayScript;

// std::get throws when the message carried another type, so a test fails instead of comparing a
// converted number.
float FloatOf(const Received& r) { return std::get<float>(r.value); }

// Mode 0 takes its level from SelLevelA and starts the board with Start0; mode 1 uses SelLevelB
// and Start1. Levels count from zero, while LevelText shows level + 1.
struct AllowanceCase {
  int mode;
  int level;
  int hints;
  int reshuffles;
  const char* hintLabel;
  const char* reshuffleLabel;
};

TEST(PlayScriptStart, AllowanceByLevelIndexInBothModes) {
  // The levels stand on both sides of each step: 0 and 4 allow 5 hints and 3 reshuffles, 5 and 9
  // allow 3 and 1, and 10 allows none.
  const AllowanceCase cases[] = {{0, 0, 5, 3, "5", "3"}, {0, 4, 5, 3, "5", "3"},  {1, 5, 3, 1, "3", "1"},
                                 {0, 9, 3, 1, "3", "1"}, {1, 10, 0, 0, "", ""},    {0, 249, 0, 0, "", ""}};
  for (const auto& c : cases) {
    PlayScene scene;
    // Selected before Start, because Start already runs the frame in which the level is shown and
    // sent to the board.
    SelectionStatics::SelThemes = c.mode;
    (c.mode ? SelectionStatics::SelLevelB : SelectionStatics::SelLevelA) = c.level;
    scene.Start();
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
    EXPECT_EQ(PlayScript::HintCount, c.hints);
    EXPECT_EQ(PlayScript::ReshuffleCount, c.reshuffles);
    // An allowance of zero is shown as an empty label, not as "0".
    EXPECT_EQ(scene.Text("MenuPanel/Canvas/PbHint/Text"), c.hintLabel);
    EXPECT_EQ(scene.Text("MenuPanel/Canvas/PbReshuffle/Text"), c.reshuffleLabel);
    EXPECT_EQ(scene.Text("MenuPanel/Canvas/LevelText"), std::to_string(c.level + 1));
    // The start message goes out in the first frame, with the mode's index.
    const auto starts = scene.board->Named(c.mode ? "Start1" : "Start0");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(std::get<int>(starts[0].value), c.level);
    EXPECT_EQ(starts[0].frame, 1);
    EXPECT_EQ(scene.board->Count(c.mode ? "Start0" : "Start1"), 0);
  }
}

// zoom is written as a positive number and negated in the check: 3.5 here means that CamZoom1
// carries -3.5.
struct FramingCase {
  int defMaxX;
  core::vec2 screen;
  float tilt;
  float zoom;
};

TEST(PlayScriptStart, FramingByBoardWidthAndScreenShape) {
  const core::vec2 tall{1080, 2340}, wide{1280, 720}, edge{510, 1000};  // 510 / 1000 is exactly 0.51
  // Screen shape makes no difference at widths 9 and 10. At 11 a tall screen gets -45 and 3.5, a
  // wide one -35 and 2, and 13 repeats the values of 12. The edge rows expect the wide values, so
  // a ratio of 0.51 is still wide and only smaller ones, such as 1080 / 2340 = 0.46, are tall.
  const FramingCase cases[] = {{9, tall, -30, 0},    {9, wide, -30, 0},     {10, tall, -30, 1.5f}, {10, wide, -30, 1.5f},
                               {11, tall, -45, 3.5f}, {11, wide, -35, 2.0f}, {12, tall, -60, 5.5f}, {12, wide, -40, 3.0f},
                               {13, tall, -60, 5.5f}, {11, edge, -35, 2.0f}, {13, edge, -40, 3.0f}};
  for (const auto& c : cases) {
    PlayScene scene(c.screen);
    PlayScript::DefMaxX = c.defMaxX;
    // Height and depth stay the same in every row, so the expected framing varies with width and
    // screen shape alone.
    PlayScript::DefMaxY = 7;
    PlayScript::DefMaxZ = 3;
    scene.Start();
    SCOPED_TRACE(testing::Message() << "DefMaxX " << c.defMaxX << " screen " << c.screen.x << "x" << c.screen.y);
    scene.h.StepSeconds(1.4f);
    EXPECT_EQ(scene.camera->Count("CamRotY1"), 0) << "framing waits 1.5 s";
    // 1.4 s and 0.2 s add up to 1.6 s, just past the pause.
    scene.h.StepSeconds(0.2f);
    const auto tilt = scene.camera->Named("CamRotY1");
    const auto zoom = scene.camera->Named("CamZoom1");
    // The size checks assert, so that an empty list ends the test before element 0 is read.
    ASSERT_EQ(tilt.size(), 1u);
    ASSERT_EQ(zoom.size(), 1u);
    EXPECT_FLOAT_EQ(FloatOf(tilt[0]), c.tilt);
    EXPECT_FLOAT_EQ(FloatOf(zoom[0]), -c.zoom);
    EXPECT_TRUE(scene.h.LogHas("XYZ =" + std::to_string(c.defMaxX) + " 7 3"));
  }
}

TEST(PlayScriptStart, BannerRequestOnWideScreensAndAgainAfterTheSetUpPause) {
  struct {
    core::vec2 screen;
    bool atStart;
  } cases[] = {{{1280, 720}, true}, {{510, 1000}, false}, {{1080, 2340}, false}};
  for (const auto& c : cases) {
    PlayScene scene(c.screen);
    scene.Start();
    EXPECT_EQ(tessera::AdvertRequests::BannerViewReloadFlag, c.atStart) << c.screen.x;
    // Cleared by hand, so that a flag found after the pause comes from a new request and not from
    // the one at the start.
    tessera::AdvertRequests::BannerViewReloadFlag = false;
    scene.h.StepSeconds(1.6f);
    EXPECT_TRUE(tessera::AdvertRequests::BannerViewReloadFlag) << c.screen.x;
  }
}

TEST(PlayScriptStart, TallScreensMoveTheBarDownAndTheButtonsUp) {
  // 900 / 1920 = 0.47 counts as tall; 510 / 1000 lies on the limit and must leave the layout where
  // it was.
  for (const core::vec2 screen : {core::vec2{900, 1920}, core::vec2{510, 1000}}) {
    const bool tall = screen.x / screen.y < 0.51f;
    PlayScene untouched(screen);
    PlayScene scene(screen);
    scene.Start();
    // The same layout without PlayScript gives the positions to compare with, so no absolute
    // coordinates are needed here.
    untouched.Start(false);
    // 1920 × 114 / 2436 = 89.85 and 1920 × 72 / 2436 = 56.7, truncated.
    const float down = tall ? 89.0f : 0.0f;
    const float up = tall ? 56.0f : 0.0f;
    scene.h.Step(3);
    untouched.h.Step(3);
    for (const char* name : {"TopImage", "LevelText", "TilesText", "TimeText"}) {
      const std::string path = std::string("MenuPanel/Canvas/") + name;
      EXPECT_FLOAT_EQ(untouched.WidgetPosition(path).y - scene.WidgetPosition(path).y, down) << path;
    }
    for (const char* name : {"PbHint", "PbReshuffle", "PbHome"}) {
      const std::string path = std::string("MenuPanel/Canvas/") + name;
      // The subtraction is the other way round from the bar's, so that both expected offsets are
      // positive.
      EXPECT_FLOAT_EQ(scene.WidgetPosition(path).y - untouched.WidgetPosition(path).y, up) << path;
    }
  }
}

TEST(PlayScriptButtons, LockedAtStartAndAfterEachAcceptedPress) {
  PlayScene scene;
  scene.Start();
  scene.screen->OnButtonHint();
  EXPECT_EQ(scene.h.LogCount("GUI OnButtonHint"), 0) << "0.5 s lock at the start";
  scene.h.StepSeconds(0.5f);
  scene.screen->OnButtonHint();
  EXPECT_EQ(scene.h.LogCount("GUI OnButtonHint"), 1);
  EXPECT_EQ(scene.board->Count("SetHint"), 1);
  // 0.7 s after the accepted hint is still inside its lock. The lock is shared: a press on one
  // button also holds back the others.
  scene.h.StepSeconds(0.7f);
  scene.screen->OnButtonReshuffle();
  scene.screen->OnButtonHome();
  EXPECT_EQ(scene.h.LogCount("GUI OnButtonReshuffle"), 0) << "0.75 s lock after a press";
  EXPECT_EQ(scene.h.LogCount("GUI Home"), 0);
  // Now 0.8 s have passed since the hint, but only 0.1 s since the refused presses. Reshuffle is
  // accepted, so a refused press must not start the lock anew.
  scene.h.StepSeconds(0.1f);
  scene.screen->OnButtonReshuffle();
  EXPECT_EQ(scene.h.LogCount("GUI OnButtonReshuffle"), 1);
  EXPECT_EQ(scene.board->Count("SetReshuffle"), 1);
}

TEST(PlayScriptButtons, HintAndReshuffleNeedACounterAndARunningLevel) {
  PlayScene scene;
  SelectionStatics::SelLevelA = 10;  // no allowance
  // Waiting for the clock also takes the test past the 0.5 s lock at the start, so that lock is
  // not what refuses the presses below.
  scene.StartPlaying();
  scene.screen->OnButtonHint();
  scene.screen->OnButtonReshuffle();
  EXPECT_EQ(scene.board->Count("SetHint") + scene.board->Count("SetReshuffle"), 0);

  // Both counters are filled by hand, so the second pair of presses is not refused for want of
  // allowance.
  PlayScript::HintCount = 2;
  PlayScript::ReshuffleCount = 2;
  MakeCube::FinalFlag = true;
  scene.h.Step();
  ASSERT_EQ(scene.screen->GameOverType, 2);
  scene.screen->OnButtonHint();
  scene.screen->OnButtonReshuffle();
  EXPECT_EQ(scene.board->Count("SetHint") + scene.board->Count("SetReshuffle"), 0);
}

TEST(PlayScriptClock, FormatsWholeMinutesAndSecondsAfterRoundingToTheMillisecond) {
  // 59.9994 rounds to 59.999 and stays at 00:59, while 59.9996 rounds to 60.000 and turns into
  // 01:00. Minutes do not carry into hours: 3600 s reads 60:00.
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{0, "00:00"},       {1.4f, "00:01"},      {59.9994f, "00:59"}, {59.9996f, "01:00"},
               {61, "01:01"},      {3599.4f, "59:59"},   {3600, "60:00"},     {5999.9f, "99:59"}};
  for (const auto& c : cases) EXPECT_EQ(PlayScript::FormatRunTime(c.seconds), c.text) << c.seconds;
}

TEST(PlayScriptClock, ShowsZeroUntilTheBoardIsReadyThenRuns) {
  PlayScene scene;
  // TilesText joins these two as "64(9)".
  PlayScript::CardAmount = 64;
  PlayScript::enPairAmounmt = 9;
  scene.Start();
  scene.h.StepUntil([&] { return scene.screen->StartRunFlag; }, 600);
  // 1.5 s and 0.4 s of waits, counted in whole frames.
  EXPECT_GE(scene.h.engine().time(), 1.9f);
  // The margin of 0.05 s over 1.9 s leaves room for each wait to end on a whole frame.
  EXPECT_LT(scene.h.engine().time(), 1.95f);
  EXPECT_EQ(scene.Text("MenuPanel/Canvas/TimeText"), "00:00");
  scene.h.StepSeconds(61.0f);
  EXPECT_EQ(scene.Text("MenuPanel/Canvas/TimeText"), "01:01");
  EXPECT_NEAR(scene.screen->CurrentRunTime, 61.0f, 0.02f);
  EXPECT_EQ(scene.Text("MenuPanel/Canvas/TilesText"), "64(9)");
}

TEST(PlayScriptClock, StopsAdvancingAt6000Seconds) {
  PlayScene scene;
  scene.StartPlaying();
  // Moving the start back makes the clock read about 5999.9 s without stepping through 100 minutes
  // of frames.
  scene.screen->StartRunTime = scene.h.engine().timeAsDouble() - 5999.9;
  scene.h.Step(10);  // crosses 6000 s
  EXPECT_EQ(scene.Text("MenuPanel/Canvas/TimeText"), "99:59");
  // The clock keeps the last value below 6000 instead of being set to 6000, so the text stays at
  // 99:59 and does not reach 100:00.
  const float last = scene.screen->CurrentRunTime;
  EXPECT_LT(last, 6000.0f);
  EXPECT_GT(last, 5999.9f);
  scene.h.StepSeconds(2.0f);
  EXPECT_EQ(scene.screen->CurrentRunTime, last);
  EXPECT_EQ(scene.Text("MenuPanel/Canvas/TimeText"), "99:59");
}

TEST(PlayScriptFinish, FlagBeforeTheClockRunsIsNoticedOnlyOnceItRuns) {
  PlayScene scene;
  scene.Start();
  // Raised while the set-up waits are still running: they take about 1.9 s, so the clock is not
  // yet running 1 s later.
  MakeCube::FinalFlag = true;
  scene.h.StepSeconds(1.0f);
  EXPECT_EQ(scene.screen->GameOverType, 0);
  scene.h.StepUntil([&] { return scene.screen->StartRunFlag; }, 600);
  EXPECT_EQ(scene.screen->GameOverType, 0) << "the frame that starts the clock does not check";
  scene.h.Step();
  EXPECT_EQ(scene.screen->GameOverType, 2);
  EXPECT_EQ(scene.screen->RunStep, 10000);
}

TEST(PlayScriptFinish, FreezesTheTimeShowsThePanelAndStoresTheRecord) {
  PlayScene scene;
  SelectionStatics::SelLevelA = 7;
  scene.StartPlaying();
  scene.h.StepSeconds(3.0f);
  // A target under the touch gives it something to select; without one, the missing SeledObject
  // message would prove nothing.
  scene.PlaceTarget("MJ:1:2:3:0");
  scene.h.Touch(0, scene.Middle());  // lands in the frame the finish is noticed
  MakeCube::FinalFlag = true;
  // Read before the finishing frame. The panel text and the stored record must both match this
  // value, so that frame may not add its own length.
  const float shown = scene.screen->CurrentRunTime;
  scene.h.Step();
  EXPECT_EQ(scene.screen->GameOverType, 2);
  EXPECT_EQ(scene.board->Count("SeledObject"), 0) << "no touch handling in that frame";
  EXPECT_EQ(scene.screen->CurrentRunTime, shown) << "no recompute once finished";
  EXPECT_FALSE(scene.FinalPanelShown());

  scene.h.StepSeconds(0.25f);
  EXPECT_FALSE(scene.FinalPanelShown()) << "0.3 s pause before the panel";
  // 0.25 s and 0.1 s make 0.35 s, just past the pause.
  scene.h.StepSeconds(0.1f);
  ASSERT_TRUE(scene.FinalPanelShown());
  EXPECT_EQ(scene.Text("FinalPanel/Canvas/FinalTimeText"), PlayScript::FormatRunTime(shown));
  EXPECT_EQ(scene.board->Count("CreateFinalTime"), 1);
  EXPECT_FLOAT_EQ(scene.h.engine().prefs().GetFloat("RecordTimeA_7"), shown);
  EXPECT_EQ(scene.h.engine().prefs().GetInt("RecordCountA_7"), 1);
  EXPECT_EQ(scene.h.LogCount("Write a 7 "), 1);
  scene.h.StepSeconds(1.0f);
  // The prefix without the level number also catches a second record written under another level.
  EXPECT_EQ(scene.h.LogCount("Write a "), 1) << "one record per finish";
}

// Both setters report failure while everything else comes from MemoryPrefStore, so a finish meets
// a store that takes no record.
class RefusingStore : public core::MemoryPrefStore {
 public:
  bool SetInt(std::string_view, int) override { return false; }
  bool SetFloat(std::string_view, float) override { return false; }
};

TEST(PlayScriptFinish, ARecordTheStoreCannotTakeAtOnceStillShowsThePanelAndTime) {
  PlayScene scene;
  // Replaced before StartPlaying, so the screen never runs with the store the scene came with.
  scene.h.engine().SetPrefs(std::make_unique<RefusingStore>());
  SelectionStatics::SelThemes = 1;
  scene.StartPlaying();
  // Half a second into the fourth second, so that a frame more or less cannot change the expected
  // 00:04.
  scene.h.StepSeconds(4.5f);
  MakeCube::FinalFlag = true;
  scene.h.StepSeconds(0.5f);
  ASSERT_TRUE(scene.FinalPanelShown());
  EXPECT_EQ(scene.Text("FinalPanel/Canvas/FinalTimeText"), "00:04");
  EXPECT_EQ(scene.h.LogCount("Record waiting"), 1);
}

// wantLines is the complete log of the press, in order, so an extra line fails the case as well.
struct NextCase {
  int mode;
  int level;
  int wantLevel;
  const char* wantScene;
  std::vector<std::string> wantLines;
};

TEST(PlayScriptButtons, NextLevelAndHome) {
  // Index 249 in mode 0 and 299 in mode 1 are the last levels: the selection goes back to 0 and a
  // menu scene is loaded. Other levels move on by one and load the mode's game scene.
  const NextCase cases[] = {
      {0, 3, 4, "MainGame1", {"AgainA", "Next"}},
      {0, 249, 0, "Level", {"AgainA", "GUI Run to menu"}},
      {1, 7, 8, "MainGame2", {"Next"}},
      {1, 299, 0, "StepLevel", {"GUI Run to menu"}},
  };
  for (const auto& c : cases) {
    PlayScene scene;
    std::string loaded;
    // Each loader only notes its name, so `loaded` tells which scene was asked for. The name is
    // captured by value because the loop variable changes on every pass.
    for (const char* name : {"MainGame1", "MainGame2", "Level", "StepLevel"})
      scene.h.engine().RegisterScene(name, [&loaded, name](core::Engine&) { loaded = name; });
    SelectionStatics::SelThemes = c.mode;
    (c.mode ? SelectionStatics::SelLevelB : SelectionStatics::SelLevelA) = c.level;
    scene.Start();
    scene.h.StepSeconds(0.5f);
    // Cleared after the wait for the start lock, so that captured() holds nothing but the lines
    // caused by the press.
    scene.h.log().ClearCaptured();
    scene.screen->OnButtonPlay();
    EXPECT_EQ(loaded, "") << "a load waits for the end of the frame";
    scene.h.Step();
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
    EXPECT_EQ(c.mode ? SelectionStatics::SelLevelB : SelectionStatics::SelLevelA, c.wantLevel);
    EXPECT_EQ(scene.h.log().captured(), c.wantLines);
    EXPECT_EQ(loaded, c.wantScene);
  }
  // No scenes are registered in this half, so the engine's "Scene not found" line shows which menu
  // Home asked for: Level in mode 0, StepLevel in mode 1.
  for (const int mode : {0, 1}) {
    PlayScene scene;
    SelectionStatics::SelThemes = mode;
    scene.Start();
    scene.h.StepSeconds(0.5f);
    scene.screen->OnButtonHome();
    scene.h.Step();
    EXPECT_TRUE(scene.h.LogHas("GUI Home " + std::to_string(mode)));
    EXPECT_TRUE(scene.h.LogHas(mode ? "Scene not found: StepLevel" : "Scene not found: Level"));
  }
}

}  // namespace
}  // namespace play_test
