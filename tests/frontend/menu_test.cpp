// The main menu on the real "Menu" scene: what every visit resets, the help
// picture's hold on the buttons, the theme buttons' cool-down and the setting
// they leave, and the artwork a Chinese device gets.

#include <gtest/gtest.h>

#include <string>

#include "frontend/menu_script.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ui.h"
#include "progress/advert_requests.h"
#include "progress/boot_statics.h"
#include "progress/records.h"
#include "progress/scene_names.h"
#include "progress/view_settings.h"
#include "shell/scenes/scene_list.h"
#include "tests/support/headless.h"

namespace {

using tessera::MenuScript;

// Runs the main menu from the real scene list and checks it through MenuScript's statics and
// fields, the shown widgets, their sprites and texts, and the stored preferences. The order
// matters: the language is set first, then the scenes are registered, then a test fills the store,
// the statics or the sprites, and only then Open starts the menu and looks up its script, which is
// null until then. The two mode screens are stubs that note their name in loaded.
struct MenuScene {
  explicit MenuScene(const char* language = "English") {
    tessera::BootStatics::Langauge = language;
    shell::RegisterAllScenes(h.engine());
    // The mode buttons' targets are other screens; here they only count.
    for (const char* scene : {tessera::scenes::kClassicSelect, tessera::scenes::kChallengeLadder})
      h.engine().RegisterScene(scene, [this, scene](core::Engine&) { loaded = scene; });
  }
  void Open() {
    h.engine().StartFirstScene(tessera::scenes::kMenu);
    h.Step();
    menu = h.engine().Find("MenuScript")->GetComponent<MenuScript>();
  }
  core::GameObject* At(const std::string& path) { return h.engine().Find(path); }
  // A missing object counts as not shown, so an EXPECT_FALSE would also pass on a misspelt path.
  bool Shown(const std::string& path) {
    const core::GameObject* object = At(path);
    return object && object->activeInHierarchy();
  }
  const core::Sprite* SpriteOf(const std::string& path) { return At(path)->GetComponent<core::UiImage>()->sprite; }

  testing_support::Headless h;
  MenuScript* menu = nullptr;
  std::string loaded;
};

const std::string kCanvas = "MenuPanel/Canvas/";
const std::string kStyles = "MenuPanel/Canvas/StylePanel/";

TEST(Menu, EveryVisitStartsBothModesAtTheirFirstPageAndLevel) {
  MenuScene scene;
  // Leftovers from an earlier visit, all different from 0, so that a missed reset shows.
  MenuScript::SelLevelA = 17, MenuScript::SelLevelB = 5, MenuScript::SelPageA = 1, MenuScript::SelPageB = 3;
  MenuScript::SelThemes = 1;
  scene.h.engine().prefs().SetInt(tessera::kThemeKey, 2);
  scene.Open();
  EXPECT_EQ(MenuScript::SelLevelA, 0);
  EXPECT_EQ(MenuScript::SelLevelB, 0);
  EXPECT_EQ(MenuScript::SelPageA, 0);
  EXPECT_EQ(MenuScript::SelPageB, 0);
  EXPECT_EQ(MenuScript::SelThemes, 0);
  EXPECT_EQ(MenuScript::SelStyle, 2) << "the stored theme is read";
  EXPECT_TRUE(tessera::AdvertRequests::BannerViewReloadFlag);
  EXPECT_FALSE(scene.Shown(kCanvas + "HelpDialog"));
  // The chosen theme shows its twin in place of its button.
  EXPECT_FALSE(scene.Shown(kStyles + "PbStyleSymble"));
  EXPECT_TRUE(scene.Shown(kStyles + "PbStyleSymble1"));
  // A theme that isn't chosen shows its plain button and hides the twin, whose name is the same
  // with a 1 at the end.
  for (const char* other : {"PbStyleGm", "PbStyleFruit", "PbStyleStm"}) {
    EXPECT_TRUE(scene.Shown(kStyles + other)) << other;
    EXPECT_FALSE(scene.Shown(kStyles + other + "1")) << other;
  }
}

TEST(Menu, OpenHelpIgnoresEveryButtonAndItsClosingTapBlocksHalfASecond) {
  MenuScene scene;
  scene.Open();
  scene.menu->OnButtonHelp();
  EXPECT_EQ(scene.menu->MainPage, MenuScript::kHelpOpen);
  EXPECT_TRUE(scene.Shown(kCanvas + "HelpDialog"));
  // Outlasts the press cool-down, so what stops the presses below is the open help alone.
  scene.h.StepSeconds(1.0f);
  scene.menu->OnButtonStyle(3);
  scene.menu->OnButtonClassic();
  scene.menu->OnButtonChallenge();
  scene.h.Step();
  EXPECT_EQ(MenuScript::SelStyle, 0);
  EXPECT_EQ(scene.loaded, "");

  scene.h.Tap({20, 20});  // anywhere, off the picture
  EXPECT_EQ(scene.menu->MainPage, 0);
  EXPECT_FALSE(scene.Shown(kCanvas + "HelpDialog"));
  scene.h.StepSeconds(0.4f);
  scene.menu->OnButtonClassic();
  scene.h.Step();
  EXPECT_EQ(scene.loaded, "") << "still inside the closing tap's half second";
  // With the 0.4 above this passes half a second from the tap. The refused press in between
  // doesn't start the wait anew, or the next one would fail too.
  scene.h.StepSeconds(0.2f);
  scene.menu->OnButtonClassic();
  scene.h.Step();
  EXPECT_EQ(scene.loaded, tessera::scenes::kClassicSelect);
}

TEST(Menu, ThemePressesComeAtMostEveryFifthOfASecond) {
  // The gaps lie on either side of 0.2 seconds: after 0.1 the second press is lost and theme 1
  // stays, after 0.25 theme 3 takes over.
  const struct {
    float gap;
    int want;
  } cases[] = {{0.1f, 1}, {0.25f, 3}};
  for (const auto& c : cases) {
    MenuScene scene;
    scene.Open();
    scene.menu->OnButtonStyle(1);
    scene.h.StepSeconds(c.gap);
    scene.menu->OnButtonStyle(3);
    // Checked without another frame, as an accepted press switches the theme and its buttons at
    // once.
    EXPECT_EQ(MenuScript::SelStyle, c.want) << c.gap;
    EXPECT_TRUE(scene.Shown(kStyles + (c.want == 1 ? "PbStyleFruit1" : "PbStyleStm1"))) << c.gap;
  }
}

TEST(Menu, TheThemeIsStoredWhenAModeOpensOnlyIfAThemeWasPressed) {
  // Theme 2 is already chosen in every case, so it is the press that leads to a write and not a
  // change of theme. Without a press, the 0 put into the store below stays.
  const struct {
    bool press;  // press the theme that is already chosen
    bool challenge;
    int stored;
  } cases[] = {{false, false, 0}, {true, false, 2}, {true, true, 2}};
  for (const auto& c : cases) {
    MenuScene scene;
    scene.h.engine().prefs().SetInt(tessera::kThemeKey, 2);
    scene.Open();
    scene.h.engine().prefs().SetInt(tessera::kThemeKey, 0);  // so a write shows
    if (c.press) {
      scene.menu->OnButtonStyle(2);
      // The mode buttons share the cool-down with the theme buttons, so without this wait the next
      // press would be ignored.
      scene.h.StepSeconds(0.3f);
    }
    c.challenge ? scene.menu->OnButtonChallenge() : scene.menu->OnButtonClassic();
    scene.h.Step();
    EXPECT_EQ(scene.h.engine().prefs().GetInt(tessera::kThemeKey), c.stored) << c.press << c.challenge;
    EXPECT_EQ(MenuScript::SelThemes, c.challenge ? 1 : 0);
    EXPECT_EQ(scene.loaded, c.challenge ? tessera::scenes::kChallengeLadder : tessera::scenes::kClassicSelect);
  }
}

TEST(Menu, ChineseDevicesGetTheChineseArtworkAndOthersKeepTheScenes) {
  for (const char* language : {"Chinese", "English"}) {
    MenuScene scene(language);
    // Stand-ins for the baked art, so the swap can be seen.
    for (const char* path : {"MenuSprite/logo", "MenuSprite/help", "MenuSprite/pb_classic", "MenuSprite/pb_classic1",
                             "MenuSprite/logo_zh", "MenuSprite/help_zh", "MenuSprite/pb_classic_zh",
                             "MenuSprite/pb_classic_zh1", "MenuSprite/pb_challenge_zh", "MenuSprite/pb_challenge_zh1",
                             "MenuSprite/pb_help_zh", "MenuSprite/pb_help_zh1"}) {
      core::Sprite sprite;
      sprite.path = path;
      // Has to happen before Open, which picks the artwork for the language.
      scene.h.engine().resources().AddSprite(sprite);
    }
    scene.Open();
    const bool chinese = std::string(language) == "Chinese";
    auto path = [](const core::Sprite* s) { return s ? s->path : std::string("none"); };
    EXPECT_EQ(path(scene.SpriteOf(kCanvas + "Title")), chinese ? "MenuSprite/logo_zh" : "MenuSprite/logo");
    EXPECT_EQ(path(scene.SpriteOf(kCanvas + "HelpDialog")), chinese ? "MenuSprite/help_zh" : "MenuSprite/help");
    // PbRandom is the object that wears the classic button's artwork; its pressed sprite is
    // swapped along with it.
    EXPECT_EQ(path(scene.SpriteOf(kCanvas + "PbRandom")), chinese ? "MenuSprite/pb_classic_zh" : "MenuSprite/pb_classic");
    EXPECT_EQ(path(scene.At(kCanvas + "PbRandom")->GetComponent<core::UiButton>()->pressedSprite),
              chinese ? "MenuSprite/pb_classic_zh1" : "MenuSprite/pb_classic1");
    if (chinese) {
      EXPECT_EQ(path(scene.SpriteOf(kCanvas + "PbChallenge")), "MenuSprite/pb_challenge_zh");
      EXPECT_EQ(path(scene.SpriteOf(kCanvas + "PbHelp")), "MenuSprite/pb_help_zh");
    }
    EXPECT_FALSE(scene.Shown(kCanvas + "HelpDialog"));
    // A resized window re-places the widgets and keeps the artwork the screen gave them.
    scene.h.backend().SetScreenSize({720, 1560});
    scene.h.Step(2);
    EXPECT_EQ(path(scene.SpriteOf(kCanvas + "Title")), chinese ? "MenuSprite/logo_zh" : "MenuSprite/logo");
    EXPECT_EQ(path(scene.SpriteOf(kCanvas + "PbRandom")), chinese ? "MenuSprite/pb_classic_zh" : "MenuSprite/pb_classic");
  }
}

// The switch that dims blocked tiles: on in a fresh store, stored the moment it
// is pressed, its text in the interface language, and held back like every
// other menu button while help is open or the cool-down runs.
TEST(Menu, TheDimSwitchFlipsAndIsStoredAtOnce) {
  for (const char* language : {"English", "Chinese"}) {
    MenuScene scene(language);
    scene.Open();
    const bool chinese = std::string(language) == "Chinese";
    auto text = [&] { return scene.At(kCanvas + "PbDim/Text")->GetComponent<core::UiText>()->text; };
    EXPECT_TRUE(scene.menu->DimBlocked);
    EXPECT_EQ(text(), chinese ? "压住的牌变暗：开" : "DIM BLOCKED: ON");
    scene.h.Step(40);
    // Goes through the button widget, so the link from PbDim to the script is tested too; the
    // later presses call the script directly.
    scene.At(kCanvas + "PbDim")->GetComponent<core::UiButton>()->Click();
    scene.h.Step();
    EXPECT_FALSE(scene.menu->DimBlocked);
    // Read while the menu is still open: unlike the theme, this setting doesn't wait for a mode to
    // start.
    EXPECT_FALSE(tessera::ReadDimBlocked(scene.h.engine().prefs()));
    EXPECT_EQ(text(), chinese ? "压住的牌变暗：关" : "DIM BLOCKED: OFF");
    scene.menu->OnButtonDim();  // within the cool-down
    EXPECT_FALSE(scene.menu->DimBlocked);
    // Lets the cool-down run out, so that help opens and is what holds back the next press.
    scene.h.StepSeconds(0.3f);
    scene.menu->OnButtonHelp();
    scene.menu->OnButtonDim();  // help is open
    EXPECT_FALSE(scene.menu->DimBlocked);
  }
  MenuScene stored;
  // Written to a fresh scene's store before it opens, since DimBlocked is true by default.
  tessera::WriteDimBlocked(stored.h.engine().prefs(), false);
  stored.Open();
  EXPECT_FALSE(stored.menu->DimBlocked) << "a later visit reads what was stored";
}

}  // namespace
