// The sound switch: the M key and the sound button both turn the sound off and
// on again, the choice is kept in the store, and the next start honours it.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/core/resources.h"
#include "platform/core/ui.h"
#include "progress/sound_setting.h"
#include "tests/support/headless.h"

namespace {

using tessera::SoundSwitch;

// Sets up an engine with a SoundSwitch on one object and a button with its image on another, wired
// so that a click calls the switch by method name. ShowOn gives the switch the button and the four
// sprites it chooses from, and one step runs before the first check. The tests then compare three
// things that must agree: the audio service's mute, the stored value and the sprites shown.
struct SwitchFixture {
  SwitchFixture() {
    core::Engine& e = h.engine();
    core::GameObject& object = e.CreateObject("ScreenKeys");
    sound = &object.AddComponent<SoundSwitch>();
    core::GameObject& buttonObject = e.CreateObject("PbSound");
    image = &buttonObject.AddComponent<core::UiImage>();
    button = &buttonObject.AddComponent<core::UiButton>();
    button->onClick = {&object, "OnButtonSound", std::nullopt};
    sound->ShowOn(button, {&on, &onPressed, &off, &offPressed});
    h.Step();
  }
  bool Muted() { return h.engine().audio().muted(); }
  int Stored() { return h.engine().prefs().GetInt(tessera::kSoundOffKey); }

  testing_support::Headless h;
  // Left blank because the tests only compare their addresses.
  core::Sprite on, onPressed, off, offPressed;
  SoundSwitch* sound = nullptr;
  core::UiImage* image = nullptr;
  core::UiButton* button = nullptr;
};

TEST(SoundSwitch, KeyAndButtonSwitchTheSoundKeepTheChoiceAndShowIt) {
  SwitchFixture f;
  EXPECT_FALSE(f.Muted());
  EXPECT_EQ(f.image->sprite, &f.on);

  // The steps build on each other, going off, on, off, on. The last one uses the key to undo the
  // button, which works only if both switch the same state.
  const struct {
    const char* how;
    bool press;  // the button, else the M key
    bool muted;
  } steps[] = {{"M", false, true}, {"M again", false, false}, {"the button", true, true}, {"M after it", false, false}};
  for (const auto& s : steps) {
    if (s.press) f.button->Click();
    else f.h.Key(core::Key::M);
    f.h.Step();
    EXPECT_EQ(f.Muted(), s.muted) << s.how;
    EXPECT_EQ(f.Stored(), s.muted ? 1 : 0) << s.how;
    EXPECT_EQ(f.image->sprite, s.muted ? &f.off : &f.on) << s.how;
    EXPECT_EQ(f.button->pressedSprite, s.muted ? &f.offPressed : &f.onPressed) << s.how;
  }
  EXPECT_TRUE(f.h.LogHas("Sound off"));
  EXPECT_TRUE(f.h.LogHas("Sound on"));
}

TEST(SoundSwitch, AMutedServicePlaysNothingAndTheStoredChoiceHoldsAtStart) {
  testing_support::Headless h;
  h.engine().prefs().SetInt(tessera::kSoundOffKey, 1);
  // Carries the stored 1 over to the audio service, as a start does.
  tessera::ApplySoundSetting(h.engine());
  EXPECT_TRUE(h.engine().audio().muted());
  h.engine().audio().Play("pick");
  EXPECT_TRUE(h.audio().Take().empty());

  tessera::SetSoundOff(h.engine(), false);
  h.engine().audio().Play("pick");
  // Exactly one sound: the one asked for while muted was discarded, not held back until the sound
  // came on.
  EXPECT_EQ(h.audio().Take(), std::vector<std::string>{"pick"});
}

}  // namespace
