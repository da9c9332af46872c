// Adverts across the real scenes on the local house backend: boot, menu, the
// classic select and a level. The classic select's part (a fresh interstitial
// when it opens; close, show and the game scene when a level is tapped) is
// played here by raising its flags, as that screen does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/adverts.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/script.h"
#include "platform/core/ui.h"
#include "play/play_script.h"
#include "progress/scene_names.h"
#include "progress/selection_statics.h"
#include "shell/house_adverts.h"
#include "shell/scenes/scene_list.h"
#include "shell/settings.h"
#include "shell/start_script.h"
#include "tests/support/headless.h"

namespace {

using tessera::PlayScript;
using tessera::StartScript;

struct Visit {
  explicit Visit(bool enabled = true) {
    h.engine().SetAdverts(core::MakeLocalAdService(shell::HouseAdverts(enabled)));
    const shell::Settings ids;
    StartScript::UseAdvertIds(ids.advertAppId, ids.advertBannerId, ids.advertInterstitialId);
    shell::RegisterAllScenes(h.engine());
    h.engine().StartFirstScene(tessera::scenes::kBoot);
  }
  void Script(const std::string& text) {
    const core::ScriptParseResult parsed = core::ParseScript(text, "flow");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    core::ScriptPlayer player(parsed.steps);
    while (player.BeforeFrame(h.engine())) h.Step();
    EXPECT_THAT(player.problems(), ::testing::IsEmpty());
  }
  void UntilScene(const char* name) { ASSERT_TRUE(h.StepUntil([&] { return h.engine().sceneName() == name; }, 600)) << name; }
  // Through the menu to the classic select, which asks for a fresh
  // interstitial 0.1 s after it opens; then `waitBeforeTap` seconds on it
  // until a level is tapped.
  void ToALevel(float waitBeforeTap) {
    UntilScene(tessera::scenes::kMenu);
    Script("wait 1s\npress MenuPanel/Canvas/PbRandom\n");
    UntilScene(tessera::scenes::kClassicSelect);
    h.StepSeconds(0.1f);
    StartScript::InterstitialReloadFlag = true;
    h.StepSeconds(waitBeforeTap);
    tessera::SelectionStatics::SelLevelA = 0;
    StartScript::BannerViewCloseFlag = StartScript::InterstitialShowFlag = true;
    h.engine().LoadScene(tessera::scenes::kClassicGame);
    // As a button does: the boot object serves the show in this frame, the
    // game scene is built at its end.
    h.Step();
    screen = h.engine().Find("PlayScript")->GetComponent<PlayScript>();
  }
  // Index of the first captured line equal to `line` after index `from`; -1 if none.
  int Find(const std::string& line, int from = -1) {
    const auto& lines = h.log().captured();
    const auto it = std::find(lines.begin() + from + 1, lines.end(), line);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
  }
  testing_support::Headless h;
  PlayScript* screen = nullptr;
};

TEST(AdvertFlow, BannerAtLaunchInterstitialBetweenTheSelectAndALevelAndTheGamePausedUnderIt) {
  Visit run;
  run.ToALevel(1.5f);
  core::Engine& e = run.h.engine();
  const int launchBanner = run.Find("HandleAdLoaded event received");
  const int reload = run.Find("Reload  Interstitial ");
  const int opened = run.Find("HandleInterstitialOpened event received");
  EXPECT_GE(launchBanner, 0);
  EXPECT_GT(reload, launchBanner);
  EXPECT_GT(opened, reload);
  EXPECT_EQ(run.Find("Interstitial is not ready yet"), -1);

  ASSERT_TRUE(e.adverts()->HoldsScreen());
  const float time = e.time();
  run.Script("wait 2s\ntap 640 360\n");  // a tap on the card does nothing
  EXPECT_TRUE(e.adverts()->HoldsScreen());
  EXPECT_FALSE(run.screen->started()) << "the game waits under the card";
  EXPECT_EQ(e.time(), time) << "and so does its clock";
  EXPECT_EQ(run.Find("HandleAdLoaded event received", opened), -1) << "the banner the game asked for is hidden";

  run.Script("key Escape\nwait 2\n");
  const int closed = run.Find("HandleInterstitialClosed event received");
  EXPECT_GT(closed, opened);
  EXPECT_FALSE(e.adverts()->HoldsScreen());
  ASSERT_TRUE(run.h.StepUntil([&] { return run.screen->RunStep == 1007; }, 600)) << "the game goes on";
  run.h.StepSeconds(1.0f);
  EXPECT_GT(run.Find("HandleAdLoaded event received", closed), closed) << "a fresh banner in the game";
  EXPECT_FALSE(e.adverts()->DrawList(e.screenSize()).empty());
}

TEST(AdvertFlow, ALevelTappedBeforeTheInterstitialLoadedStartsAtOnce) {
  Visit run;
  run.ToALevel(0.3f);
  core::Engine& e = run.h.engine();
  const int notReady = run.Find("Interstitial is not ready yet");
  EXPECT_GT(notReady, run.Find("Reload  Interstitial "));
  EXPECT_FALSE(e.adverts()->HoldsScreen());
  run.h.Step(2);  // the close is served on the next idle frame, the hide on the one after
  EXPECT_TRUE(e.adverts()->DrawList(e.screenSize()).empty()) << "the banner is hidden and no card is shown";
  ASSERT_TRUE(run.h.StepUntil([&] { return run.screen->RunStep == 1007; }, 200)) << "the game starts normally";
  EXPECT_EQ(run.Find("HandleInterstitialOpened event received"), -1);
}

TEST(AdvertFlow, SwitchedOffEveryLoadFailsWithItsLineAndNothingIsShown) {
  Visit run(false);
  run.ToALevel(1.5f);
  core::Engine& e = run.h.engine();
  const std::string off = core::kAdvertsSwitchedOff;
  EXPECT_GE(run.Find("HandleFailedToReceiveAd event received with message: " + off), 0);
  EXPECT_GE(run.Find("HandleInterstitialFailedToLoad event received with message: " + off), 0);
  EXPECT_GE(run.Find("Interstitial is not ready yet"), 0);
  EXPECT_EQ(run.Find("HandleAdLoaded event received"), -1);
  EXPECT_FALSE(e.adverts()->HoldsScreen());
  ASSERT_TRUE(run.h.StepUntil([&] { return run.screen->RunStep == 1007; }, 200));
  EXPECT_TRUE(e.adverts()->DrawList(e.screenSize()).empty());
}

// Every widget a player reads or presses, shown now or later, stays out of the
// banner strip, on phones, tablets and desktops.
TEST(AdvertFlow, TheBannerStripCoversNoControlOrTextOfAnyScreen) {
  const core::vec2 sizes[] = {{1280, 720}, {1920, 1080}, {2560, 1080}, {1024, 768}, {1080, 2340}, {1080, 1920}, {720, 1280}};
  const char* scenes[] = {tessera::scenes::kMenu, tessera::scenes::kClassicSelect, tessera::scenes::kChallengeLadder,
                          tessera::scenes::kClassicGame, tessera::scenes::kChallengeGame};
  for (const core::vec2 size : sizes)
    for (const char* scene : scenes) {
      SCOPED_TRACE(testing::Message() << scene << " " << size.x << "x" << size.y);
      testing_support::Headless h(size);
      shell::RegisterAllScenes(h.engine());
      h.engine().StartFirstScene(scene);
      h.Step(3);  // laid out, started (the game screen moves its bar on phones), texts written
      const core::vec4 strip = core::LocalBannerRect(size, core::AdPosition::Top);
      int checked = 0;
      for (core::GameObject* object : h.engine().Objects()) {
        const auto* rect = object->GetComponent<core::UiRect>();
        const auto* image = object->GetComponent<core::UiImage>();
        const bool readOrPressed = object->GetComponent<core::UiText>() || object->GetComponent<core::UiButton>() ||
                                   (image && image->raycastTarget);
        if (!rect || !readOrPressed) continue;
        ++checked;
        const core::vec4 r = rect->ScreenRect();
        EXPECT_LE(r.y + r.w, strip.y + 0.5f) << object->Path();
      }
      EXPECT_GT(checked, 0);
    }
}

}  // namespace
