// The classic select's controller on a small stand-in of its scene (nine
// preview cameras and nine captions): the page arithmetic and its wrap, the
// captions, the steps and cool-downs, what a cell, the random button, the
// exit button and Escape start, and the advert requests it raises.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "board/levels/layout_reader.h"
#include "board/levels/level_catalogue.h"
#include "frontend/frontend_resources.h"
#include "frontend/level_script.h"
#include "frontend/quick_show_proc.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ui.h"
#include "progress/advert_requests.h"
#include "progress/records.h"
#include "progress/scene_names.h"
#include "progress/selection_statics.h"
#include "tests/support/headless.h"

namespace {

using tessera::AdvertRequests;
using tessera::LevelScript;
using tessera::QuickShowProc;
using tessera::SelectionStatics;

// Drives the classic select through buttons and time steps and reads the outcome from its fields,
// the captions, the previews' tile counts, the log and the static requests. Open stores the page,
// builds the scene and runs one frame; UntilShown then waits until the first page is up, which a
// test needs before it can rely on captions or tiles. Scene loads are only recorded, in loaded.
struct SelectScreen {
  SelectScreen() {
    core::Engine& e = h.engine();
    tessera::RegisterFrontendResources(e.resources());
    e.onMissingScene = [this](const std::string& name) { loaded.push_back(name); };
  }
  // Builds the stand-in scene and runs its first frame.
  void Open(int page = 0) {
    SelectionStatics::SelPageA = page;
    core::Engine& e = h.engine();
    e.CreateObject("MjMast");
    core::GameObject& cells = e.CreateObject("CellList", &e.CreateObject("Canvas", &e.CreateObject("MenuPanel")));
    for (int k = 0; k < LevelScript::CamMax; ++k) {
      core::GameObject& focus = e.CreateObject("Focus");
      // The previews build around their focus points, so 20 units between them keep the nine heaps
      // of blocks apart.
      focus.transform().SetPosition({20.0f * static_cast<float>(k), 0, 0});
      core::GameObject& camera = e.CreateObject(LevelScript::CameraName(k));
      camera.AddComponent<core::Camera>();
      previews.push_back(&camera.AddComponent<QuickShowProc>(&focus));
      core::GameObject& cell = e.CreateObject("Cell" + std::to_string(k), &cells);
      captions.push_back(&e.CreateObject("Text", &cell).AddComponent<core::UiText>());
      // Some text has to be there first, or the check for blank captions during the wait would
      // prove nothing.
      captions.back()->text = "scene text";
    }
    screen = &e.CreateObject("LevelScript").AddComponent<LevelScript>();
    h.Step();
  }
  void UntilShown() {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(h.StepUntil([&] { return screen->RunStep == LevelScript::kStepIdle; }, 60));
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> texts;
    for (const core::UiText* c : captions) texts.push_back(c->text);
    return texts;
  }
  // Counts with the preview's own reading of the layout, not the board's, since the two can
  // measure a layout differently.
  static int Tiles(int level) { return tessera::levels::ReadPreviewExtents(tessera::levels::ClassicLayout(level)).CardDefAmount; }

  testing_support::Headless h;
  LevelScript* screen = nullptr;
  std::vector<QuickShowProc*> previews;
  std::vector<core::UiText*> captions;
  std::vector<std::string> loaded;  // scene loads asked for (none is registered)
};

TEST(LevelScript, OpensOnTheStoredPageAfterReadingTheRecords) {
  SelectScreen s;
  // Stored before Open, because the records are read as the screen starts. 65.4 seconds is 1
  // minute 5, shown at index 3 as L:4 (01:05).
  s.h.engine().prefs().SetFloat("RecordTimeA_3", 65.4f);
  s.Open();
  EXPECT_TRUE(s.h.LogHas("Clicked!250 0"));
  EXPECT_TRUE(AdvertRequests::InterstitialReloadFlag);
  // 250 levels at nine to a page fill 27 pages and part of a 28th. The store is read for 300
  // places, more than there are levels.
  EXPECT_EQ(s.screen->SelPageMax, 28);
  EXPECT_EQ(s.h.LogCount("ReadRecord  "), 300);
  EXPECT_TRUE(s.h.LogHas("ReadRecord  3 65.4"));
  EXPECT_EQ(s.Captions(), std::vector<std::string>(9, "")) << "nothing shown during the short wait";
  EXPECT_EQ(s.previews[0]->tileCount(), 0);

  s.UntilShown();
  EXPECT_THAT(s.Captions(), ::testing::ElementsAre("L:1", "L:2", "L:3", "L:4 (01:05)", "L:5", "L:6", "L:7", "L:8", "L:9"));
  for (int k = 0; k < 9; ++k) EXPECT_EQ(s.previews[static_cast<std::size_t>(k)]->tileCount(), SelectScreen::Tiles(k)) << k;
  EXPECT_TRUE(s.loaded.empty());
}

// Pages wrap both ways; the last page holds levels 244 to 250 and two empty
// places; the page is kept for the way back from a game.
TEST(LevelScript, PagesTurnWithWrapAround) {
  const struct {
    int from;
    const char* button;
    int to;
  } cases[] = {{0, "OnButtonLeft", 27}, {27, "OnButtonRight", 0}, {5, "OnButtonLeft", 4},
               {5, "OnButtonRight", 6}, {26, "OnButtonRight", 27}, {1, "OnButtonLeft", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.button);
    SelectScreen s;
    s.Open(c.from);
    s.UntilShown();
    s.screen->gameObject().SendMessage(c.button);
    s.h.Step();
    EXPECT_EQ(s.screen->SelPage, c.to);
    EXPECT_EQ(SelectionStatics::SelPageA, c.to);
    EXPECT_EQ(s.screen->RunStep, std::string(c.button) == "OnButtonLeft" ? 4001 : 5001);
    for (int k = 0; k < 9; ++k) {
      // On page 27, k = 6 gives n = 249 and the caption L:250, while k = 7 gives 250, past the
      // last level, so that place has to be blank and its old blocks gone.
      const int n = 9 * c.to + k;
      const auto slot = static_cast<std::size_t>(k);
      EXPECT_EQ(s.captions[slot]->text, n < 250 ? "L:" + std::to_string(n + 1) : "") << k;
      EXPECT_EQ(s.previews[slot]->tileCount(), n < 250 ? SelectScreen::Tiles(n) : 0) << k;
    }
    EXPECT_EQ(s.h.LogHas("sel Left" + std::to_string(c.to)), std::string(c.button) == "OnButtonLeft");
  }
}

TEST(LevelScript, CaptionsShowTimesAboveFiveSeconds) {
  SelectScreen s;
  s.Open();
  const float infinity = std::numeric_limits<float>::infinity();
  // Only times strictly above 5 seconds appear. Fractions are dropped, so 59.99 reads 00:59, and
  // minutes run on past the hour: 3725 seconds are 62 minutes 5. NaN fails the comparison and
  // shows no time.
  const struct {
    int level;
    float best;
    const char* caption;
  } cases[] = {
      {0, 65.4f, "L:1 (01:05)"},   {0, 3725.0f, "L:1 (62:05)"}, {41, 5.5f, "L:42 (00:05)"},
      {0, 5.0f, "L:1"},            {0, 4.0f, "L:1"},            {249, 0.0f, "L:250"},
      {250, 80.0f, ""},            {-1, 80.0f, ""},             {7, 59.99f, "L:8 (00:59)"},
      // A damaged store may hold anything; the caption stays bounded.
      {0, infinity, "L:1 (999999:59)"}, {0, std::numeric_limits<float>::quiet_NaN(), "L:1"},
  };
  for (const auto& c : cases) {
    // Keeps -1 from indexing the array. Level 250 does get a time, so its empty caption comes from
    // the level count and not from a missing record.
    if (c.level >= 0 && c.level < 300) s.screen->RecordTime[static_cast<std::size_t>(c.level)] = c.best;
    EXPECT_EQ(s.screen->Caption(c.level), c.caption) << c.level << " " << c.best;
  }
}

TEST(LevelScript, PageButtonsFasterThanATenthOfASecondAreIgnored) {
  SelectScreen s;
  s.Open();
  s.UntilShown();
  core::GameObject& o = s.screen->gameObject();
  o.SendMessage("OnButtonRight");
  // Three frames after the accepted press is too soon; seven frames after it, the next press
  // counts.
  s.h.Step(3);
  o.SendMessage("OnButtonRight");
  EXPECT_EQ(s.screen->SelPage, 1);
  s.h.Step(4);
  o.SendMessage("OnButtonRight");
  EXPECT_EQ(s.screen->SelPage, 2);
}

// A page button during the first short wait ends it: the page asked for is
// built on the next frame, and the first page is never built.
TEST(LevelScript, APageButtonDuringTheFirstWaitBuildsThatPage) {
  SelectScreen s;
  s.Open();
  s.h.Step();
  ASSERT_EQ(s.screen->RunStep, LevelScript::kStepFirstPage);
  s.screen->OnButtonRight();
  s.h.Step();
  EXPECT_EQ(s.captions[0]->text, "L:10");
  EXPECT_EQ(s.previews[0]->tileCount(), SelectScreen::Tiles(9));
  // Well past the first wait, to show that the first page isn't built late over the chosen one.
  s.h.StepSeconds(0.5f);
  EXPECT_EQ(s.screen->RunStep, 5001);
  EXPECT_EQ(s.captions[0]->text, "L:10");
}

TEST(LevelScript, ACellStartsItsLevelAndAnEmptyOneOnlyBlocksInput) {
  SelectScreen s;
  s.Open(27);
  s.UntilShown();
  // Page 27 begins at level index 243, so cell 7 would be 250, which doesn't exist. The press is
  // logged and starts the cool-down, but asks for neither a scene nor an advert.
  s.screen->OnButtonCells(7);
  s.h.Step();
  EXPECT_TRUE(s.h.LogHas("OnButtonCells7"));
  EXPECT_TRUE(s.loaded.empty());
  EXPECT_FALSE(AdvertRequests::InterstitialShowFlag);
  EXPECT_FALSE(AdvertRequests::BannerViewCloseFlag);
  s.h.StepSeconds(0.4f);
  s.screen->OnButtonLeft();
  EXPECT_EQ(s.screen->SelPage, 27) << "still cooling down";
  // Just over half a second since the empty cell was pressed, counting the single frame above, so
  // the next press is accepted. Cell 6 is 243 + 6 = 249, the last level.
  s.h.StepSeconds(0.1f);
  s.screen->OnButtonCells(6);
  s.h.Step();
  EXPECT_EQ(SelectionStatics::SelLevelA, 249);
  EXPECT_EQ(SelectionStatics::SelPageA, 27) << "kept for the way back";
  EXPECT_TRUE(AdvertRequests::InterstitialShowFlag);
  EXPECT_TRUE(AdvertRequests::BannerViewCloseFlag);
  EXPECT_THAT(s.loaded, ::testing::ElementsAre(tessera::scenes::kClassicGame));
}

TEST(LevelScript, RandomPicksAnyLevelAndKeepsThePage) {
  SelectScreen s;
  s.Open(4);
  s.UntilShown();
  s.screen->OnButtonRandom();
  s.screen->OnButtonRandom();  // cooling down
  s.h.Step();
  EXPECT_THAT(SelectionStatics::SelLevelA, ::testing::AllOf(::testing::Ge(0), ::testing::Lt(250)));
  EXPECT_EQ(SelectionStatics::SelPageA, 4);
  EXPECT_TRUE(AdvertRequests::InterstitialShowFlag);
  EXPECT_THAT(s.loaded, ::testing::ElementsAre(tessera::scenes::kClassicGame));
}

TEST(LevelScript, ExitAndEscapeGoBackToTheMenu) {
  {
    SelectScreen s;
    s.Open();
    // Pressed during the first wait: the exit doesn't need the page to be shown.
    s.screen->OnButtonExit();
    s.h.Step();
    EXPECT_THAT(s.loaded, ::testing::ElementsAre(tessera::scenes::kMenu));
  }
  SelectScreen s;
  s.Open();
  s.UntilShown();
  s.screen->OnButtonRight();  // Escape ignores the cool-down
  s.h.Key(core::Key::Escape);
  s.h.Step();
  EXPECT_THAT(s.loaded, ::testing::ElementsAre(tessera::scenes::kMenu));
}

}  // namespace
