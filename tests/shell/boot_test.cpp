// The boot object: the language it records, its one countdown to the menu,
// and that it outlives every scene.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "progress/scene_names.h"
#include "shell/scenes/scene_list.h"
#include "shell/start_script.h"
#include "tests/support/headless.h"

namespace {

using tessera::StartScript;

TEST(Boot, DeviceLanguageBecomesTheInterfaceLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"ChineseTraditional", "Chinese"}, {"ChineseSimplified", "Chinese"}, {"Chinese", "Chinese"},
      {"English", "English"},            {"Japanese", "Japanese"},
  };
  // The text is static, so a fresh Headless per case must also find it empty again, or the
  // previous device's language would pass for this one's.
  for (const auto& [device, want] : cases) {
    testing_support::Headless h;
    h.engine().SetLanguage(device);
    EXPECT_EQ(StartScript::Langauge, "") << "nothing before the boot object";
    h.engine().CreateObject("StartScript").AddComponent<StartScript>();
    EXPECT_EQ(StartScript::Langauge, want) << device;
  }
}

TEST(Boot, OpensTheMenuOnceAfterThreeQuartersOfASecond) {
  testing_support::Headless h({1280, 720}, 1, 0.25f);
  shell::RegisterAllScenes(h.engine());
  int menus = 0;
  // Registered after RegisterAllScenes so that this counting builder is the one used for the menu;
  // it still builds the real scene.
  h.engine().RegisterScene(tessera::scenes::kMenu, [&menus](core::Engine& e) {
    ++menus;
    shell::BuildMenuScene(e);
  });
  h.engine().StartFirstScene(tessera::scenes::kBoot);
  // Frames last 0.25 s here: two make 0.5 s, short of the countdown, and the third reaches 0.75 s.
  h.Step(2);
  EXPECT_EQ(menus, 0);
  h.Step();
  EXPECT_EQ(menus, 1) << "0.75 s of frame time have passed";
  EXPECT_EQ(h.engine().sceneName(), tessera::scenes::kMenu);

  // Later loads keep the boot object and never restart its countdown.
  h.engine().LoadScene(tessera::scenes::kClassicSelect);
  // Twenty frames are 5 s, long enough for a restarted countdown to load the menu again and raise
  // the count to 2.
  h.Step(20);
  EXPECT_EQ(menus, 1);
  EXPECT_NE(h.engine().Find("StartScript"), nullptr);
  EXPECT_EQ(h.engine().FindComponents<StartScript>().size(), 1u);
}

}  // namespace
