// The challenge ladder in its real scene: which cells open for a stored
// progress, the best times they show, page wrap, the cool-downs of the page
// and home buttons but not of the cells, taps that must start nothing, the way
// back to the menu, a layout that fits wide and tall screens, and the game
// screen's ways back to the page last shown.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "frontend/step_level_script.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ui.h"
#include "progress/advert_requests.h"
#include "progress/records.h"
#include "progress/scene_names.h"
#include "progress/selection_statics.h"
#include "shell/scenes/scene_list.h"
#include "tests/support/headless.h"

namespace {

using tessera::AdvertRequests;
using tessera::SelectionStatics;
using tessera::StepLevelScript;
using CellState = StepLevelScript::CellState;

struct Cell {
  bool interactable;
  bool lockShown;
  std::string lockText, levelText, valueText;
};

struct Ladder {
  explicit Ladder(core::vec2 size = {1280, 720}) : h(size) { shell::RegisterAllScenes(h.engine()); }

  // Stores the progress and best times, opens the ladder and draws its page.
  void Open(int runMaxLevel, const std::vector<std::pair<int, float>>& times = {}) {
    core::PrefStore& prefs = h.engine().prefs();
    prefs.SetInt(tessera::kUnlockKey, runMaxLevel);
    for (const auto& [n, seconds] : times) prefs.SetFloat(tessera::RecordTimeKey(1, n), seconds);
    h.engine().StartFirstScene(tessera::scenes::kChallengeLadder);
    screen = h.engine().Find("StepLevelScript")->GetComponent<StepLevelScript>();
    h.Step();
  }
  core::GameObject& At(const std::string& path) {
    core::GameObject* object = h.engine().Find("MenuPanel/Canvas/" + path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  std::string Text(const std::string& path) { return At(path).GetComponent<core::UiText>()->text; }
  Cell CellAt(int i) {
    const std::string cell = "CellList/Cell" + std::to_string(i);
    return {At(cell + "/Button").GetComponent<core::UiButton>()->interactable,
            At(cell + "/LockImage").activeInHierarchy(), Text(cell + "/LevelLockText"), Text(cell + "/LevelText"),
            Text(cell + "/ValueText")};
  }
  void Click(const std::string& path) { At(path).GetComponent<core::UiButton>()->Click(); }
  // The page as its first cell reads, whether open or locked.
  int ShownPage() {
    const Cell first = CellAt(0);
    return (std::stoi(first.levelText.empty() ? first.lockText : first.levelText) - 1) / 20;
  }

  testing_support::Headless h;
  StepLevelScript* screen = nullptr;
};

// Every cell of the page shown: its number in the text of its state, the lock
// picture and the press only where they belong.
void ExpectConsistentPage(Ladder& ladder, int page, int runMaxLevel) {
  for (int i = 0; i < 20; ++i) {
    const int n = 20 * page + i;
    const Cell c = ladder.CellAt(i);
    const bool open = n <= runMaxLevel;
    SCOPED_TRACE(testing::Message() << "page " << page << " cell " << i);
    EXPECT_EQ(c.interactable, open);
    EXPECT_EQ(c.lockShown, !open);
    EXPECT_EQ(c.levelText, open ? std::to_string(n + 1) : "");
    EXPECT_EQ(c.lockText, open ? "" : std::to_string(n + 1));
    if (!open) {
      EXPECT_EQ(c.valueText, "");
    }
  }
}

TEST(StepLevel, CellsOpenUpToTheStoredProgressAndFinishedOnesShowTheirBestTime) {
  const std::vector<std::pair<int, float>> times = {{0, 65.4f}, {1, 3725.0f}, {2, 4.9f}, {3, 5.0f},
                                                    {4, 5.01f}, {5, -3.0f},   {7, 50.0f}, {8, 30.0f}};
  const struct {
    int stored;       // "RunMaxLevelB"
    int runMaxLevel;  // as the ladder uses it
    std::vector<std::pair<int, const char*>> shownTimes;  // cell of page 0 and its time text
  } cases[] = {
      // Empty store: only the first level.
      {0, 0, {{0, ""}}},
      // Times only for finished levels (below the frontier) above 5 s; the
      // frontier level 8 and locked level 9 show none though both have one.
      {7, 7, {{0, "01:05"}, {1, "62:05"}, {2, ""}, {3, ""}, {4, "00:05"}, {5, ""}, {6, ""}, {7, ""}, {8, ""}}},
      {300, 300, {{7, "00:50"}, {8, "00:30"}}},
      // Beyond the catalogue every level is open and finished; below zero reads as nothing finished.
      {100000, 100000, {{0, "01:05"}}},
      {-5, 0, {{0, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored progress " << c.stored);
    Ladder ladder;
    ladder.Open(c.stored, times);
    EXPECT_EQ(ladder.screen->RunMaxLevel, c.runMaxLevel);
    EXPECT_EQ(SelectionStatics::RunMaxSubLevelB, c.stored) << "the mirror keeps the raw value";
    ExpectConsistentPage(ladder, 0, c.runMaxLevel);
    for (const auto& [cell, text] : c.shownTimes) EXPECT_EQ(ladder.CellAt(cell).valueText, text) << "cell " << cell;
  }
}

TEST(StepLevel, WithEveryLevelOpenEveryPageIsOpenAndTheLastEndsAtLevel300) {
  Ladder ladder;
  ladder.Open(300, {{299, 61.0f}});
  for (int page = 0; page < 15; ++page) {
    SelectionStatics::SelPageB = page;
    ladder.screen->SelPage = page;
    ladder.screen->SelCellList(page);
    ExpectConsistentPage(ladder, page, 300);
  }
  EXPECT_EQ(ladder.CellAt(19).levelText, "300");
  EXPECT_EQ(ladder.CellAt(19).valueText, "01:01");
}

TEST(StepLevel, OpenFinishedAndLockedCellsLookDifferent) {
  Ladder ladder;
  ladder.Open(7);
  const auto look = [&](int i) {
    return ladder.At("CellList/Cell" + std::to_string(i) + "/Button").GetComponent<core::UiImage>()->color;
  };
  EXPECT_NE(look(0), look(7));
  EXPECT_NE(look(7), look(8));
  EXPECT_NE(look(0), look(8));
  EXPECT_EQ(look(0), look(6));
  EXPECT_EQ(look(8), look(19));
  // A page turn redraws the looks with the cells.
  ladder.Click("PbRight");
  ladder.h.Step();
  EXPECT_EQ(look(0), look(19)) << "page 1 is all locked";
}

TEST(StepLevel, StartsOnThePageLastShownWithItsStaticsFresh) {
  const struct {
    int selPageB;
    int shown;
  } cases[] = {{0, 0}, {3, 3}, {14, 14}, {15, 14}, {-2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "SelPageB " << c.selPageB);
    Ladder ladder;
    SelectionStatics::SelPageB = c.selPageB;
    StepLevelScript::RunStep = 9999;
    StepLevelScript::RecordTime.fill(99.0f);
    ladder.Open(300, {{60, 70.0f}});
    EXPECT_EQ(ladder.ShownPage(), c.shown);
    EXPECT_EQ(StepLevelScript::RecordTime[60], 70.0f);
    EXPECT_EQ(StepLevelScript::RecordTime[61], 0.0f);
    EXPECT_EQ(StepLevelScript::RecordTime[500], 0.0f) << "past the loaded entries";
    EXPECT_TRUE(AdvertRequests::InterstitialReloadFlag);
    EXPECT_TRUE(ladder.h.LogHas("DefMaxLevelB =300"));
    EXPECT_TRUE(ladder.h.LogHas("str =RunMaxLevelB"));
    EXPECT_EQ(StepLevelScript::RunStep, 1001);
  }
}

TEST(StepLevel, SettlesAfterATenthOfASecond) {
  Ladder ladder;
  ladder.Open(0);
  ladder.h.Step(4);  // 0.083 s after the page was drawn
  EXPECT_EQ(StepLevelScript::RunStep, 1001);
  ladder.h.Step(3);
  EXPECT_EQ(StepLevelScript::RunStep, 1002);
  EXPECT_EQ(ladder.screen->StepCount, -1.0f);
}

// One frame is 1/60 s: a page turn keeps both page buttons and home refused
// for 15 frames, while the cells take every tap.
TEST(StepLevel, PagesWrapAndThePageButtonsCoolDown) {
  Ladder ladder;
  ladder.Open(300);
  const struct {
    const char* button;
    int framesBefore;
    int page;
  } steps[] = {
      {"PbLeft", 0, 14},    // left from the first page wraps to the last
      {"PbRight", 0, 14},   // refused one frame later
      {"PbRight", 12, 14},  // and 14 frames later
      {"PbRight", 1, 0},    // taken after 16: right from the last page wraps to the first
      {"PbRight", 16, 1},
      {"PbLeft", 16, 0},
      {"PbLeft", 16, 14},
  };
  for (const auto& s : steps) {
    ladder.h.Step(s.framesBefore);
    ladder.Click(s.button);
    ladder.h.Step();
    SCOPED_TRACE(testing::Message() << s.button << " after " << s.framesBefore);
    EXPECT_EQ(ladder.ShownPage(), s.page);
    EXPECT_EQ(ladder.screen->SelPage, s.page);
    EXPECT_EQ(SelectionStatics::SelPageB, s.page);
  }
  ExpectConsistentPage(ladder, 14, 300);

  // Busy again after the last turn: home is refused, a cell is not.
  ladder.Click("PbHome");
  ladder.h.Step();
  EXPECT_EQ(StepLevelScript::RunStep, 1001);
  ladder.Click("CellList/Cell3/Button");
  EXPECT_EQ(SelectionStatics::SelLevelB, 283);
  ladder.h.Step();
  EXPECT_EQ(ladder.h.engine().sceneName(), tessera::scenes::kChallengeGame);
}

// Home asks for the leave at once; Escape is seen in the GUI pass, so the
// frame step that loads the menu is one frame later.
TEST(StepLevel, HomeAndEscapeGoBackToTheMenuOnTheFollowingFrameStep) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "home");
    Ladder ladder;
    ladder.Open(0);
    if (escape) {
      ladder.h.Key(core::Key::Escape);
      ladder.h.Step();
    } else {
      ladder.Click("PbHome");
      ladder.Click("PbLeft");  // refused: a page turn now would cancel the leave
    }
    EXPECT_EQ(StepLevelScript::RunStep, 9900);
    EXPECT_EQ(ladder.h.engine().sceneName(), tessera::scenes::kChallengeLadder);
    ladder.h.Step();
    EXPECT_EQ(StepLevelScript::RunStep, 9999);
    EXPECT_EQ(ladder.h.engine().sceneName(), tessera::scenes::kMenu);
  }
}

TEST(StepLevel, OnlyAnOpenLevelInTheCatalogueStartsAGame) {
  const struct {
    int runMaxLevel;
    int page;
    int rei;
    const char* tapLine;
    const char* refusal;  // null: the level starts
  } cases[] = {
      {0, 0, 0, "sel locked ??0 0 0", nullptr},
      {0, 0, 1, "sel locked ??1 0 0", "sel locked!"},
      {7, 0, 7, "sel locked ??7 7 0", nullptr},
      {7, 0, 8, "sel locked ??8 7 0", "sel locked!"},
      {7, 1, 0, "sel locked ??20 7 1", "sel locked!"},
      {300, 14, 19, "sel locked ??299 300 14", nullptr},
      {300, 14, 20, "sel locked ??300 300 14", "sel Out Range!"},
      {100000, 14, 25, "sel locked ??305 100000 14", "sel Out Range!"},
      // Numbers no cell sends: below the first level and past any int.
      {300, 0, -1, "sel locked ??" "-1 300 0", "sel Out Range!"},  // split: "??-" reads as a trigraph
      {300, 14, INT_MAX, "sel locked ??2147483927 300 14", "sel Out Range!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tapLine);
    Ladder ladder;
    SelectionStatics::SelPageB = c.page;
    SelectionStatics::SelLevelB = -7;
    ladder.Open(c.runMaxLevel);
    AdvertRequests::ResetStatics();
    ladder.h.log().ClearCaptured();
    ladder.screen->OnButtonCell(c.rei);
    ladder.h.Step();
    const auto& lines = ladder.h.log().captured();
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.tapLine);
    if (c.refusal) {
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[1], c.refusal);
      EXPECT_EQ(SelectionStatics::SelLevelB, -7);
      EXPECT_FALSE(AdvertRequests::BannerViewCloseFlag || AdvertRequests::InterstitialShowFlag);
      EXPECT_EQ(ladder.h.engine().sceneName(), tessera::scenes::kChallengeLadder);
    } else {
      EXPECT_EQ(SelectionStatics::SelLevelB, 20 * c.page + c.rei);
      EXPECT_TRUE(AdvertRequests::BannerViewCloseFlag && AdvertRequests::InterstitialShowFlag);
      EXPECT_EQ(ladder.h.engine().sceneName(), tessera::scenes::kChallengeGame);
    }
  }
}

TEST(StepLevel, AFingerOnALockedCellStartsNothingAndOnAnOpenOneItsLevel) {
  Ladder ladder;
  ladder.Open(0);
  const auto centre = [&](int i) {
    const core::vec4 r =
        ladder.At("CellList/Cell" + std::to_string(i) + "/Button").GetComponent<core::UiRect>()->ScreenRect();
    return core::vec2{r.x + r.z / 2, r.y + r.w / 2};
  };
  ladder.h.Tap(centre(1));
  EXPECT_EQ(ladder.h.LogCount("sel locked ??"), 0);
  EXPECT_EQ(ladder.h.engine().sceneName(), tessera::scenes::kChallengeLadder);
  ladder.h.Tap(centre(0));
  EXPECT_TRUE(ladder.h.LogHas("sel locked ??0 0 0"));
  EXPECT_EQ(ladder.h.engine().sceneName(), tessera::scenes::kChallengeGame);
}

TEST(StepLevel, FitsWideAndTallScreensBelowTheBannerStrip) {
  for (const core::vec2 size : {core::vec2{1280, 720}, core::vec2{1920, 1080}, core::vec2{2340, 1080},
                                core::vec2{1024, 768}, core::vec2{1080, 1080}, core::vec2{720, 1280},
                                core::vec2{720, 1560}, core::vec2{1080, 2340}}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    Ladder ladder(size);
    ladder.Open(7);
    ladder.h.Step();
    // The banner's height as the backend draws it.
    const float banner = std::min(size.x * 100.0f / 640.0f, size.y * 0.1f);
    std::vector<std::string> paths = {"TitlePlate", "PbLeft", "PbRight", "PbHome"};
    for (int i = 0; i < 20; ++i) paths.push_back("CellList/Cell" + std::to_string(i) + "/Button");
    std::vector<core::vec4> rects;
    for (const std::string& path : paths) {
      const core::vec4 r = ladder.At(path).GetComponent<core::UiRect>()->ScreenRect();
      EXPECT_GE(r.x, 0) << path;
      EXPECT_GE(r.y, 0) << path;
      EXPECT_LE(r.x + r.z, size.x + 0.5f) << path;
      EXPECT_LE(r.y + r.w, size.y - banner) << path;
      EXPECT_GE(std::min(r.z, r.w), 0.08f * std::min(size.x, size.y)) << path << " is large enough to tap";
      rects.push_back(r);
    }
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const core::vec4 a = rects[i], b = rects[j];
        EXPECT_TRUE(a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y)
            << paths[i] << " overlaps " << paths[j];
      }
    // Numbers read left to right, then downwards.
    const core::vec4 first = rects[4], second = rects[5], last = rects.back();
    EXPECT_LT(first.x, second.x);
    EXPECT_GT(first.y, last.y);
  }
}

// The game screen returns to the ladder from home and after the last level,
// at the page the ladder showed.
TEST(StepLevel, TheGameScreenComesBackToThePageLastShown) {
  const struct {
    const char* button;
    int level;
    int page;
    int levelAfter;
  } cases[] = {{"OnButtonHome", 61, 3, 61}, {"OnButtonPlay", 299, 14, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Ladder ladder;
    ladder.h.engine().prefs().SetInt(tessera::kUnlockKey, 300);
    SelectionStatics::SelThemes = 1;
    SelectionStatics::SelLevelB = c.level;
    SelectionStatics::SelPageB = c.page;
    ladder.h.engine().StartFirstScene(tessera::scenes::kChallengeGame);
    ladder.h.StepSeconds(1.0f);  // past the game screen's own cool-down
    ladder.h.engine().Find("PlayScript")->SendMessage(c.button);
    ladder.h.Step(2);
    ASSERT_EQ(ladder.h.engine().sceneName(), tessera::scenes::kChallengeLadder);
    EXPECT_EQ(ladder.ShownPage(), c.page);
    EXPECT_EQ(SelectionStatics::SelLevelB, c.levelAfter);
  }
}

}  // namespace
