#pragma once
// Sound on or off: one setting in the preference store, handed to the sound
// service when the program starts and switched by the sound switch that every
// screen carries (the M key, and the sound button where a screen has one).

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/message.h"

namespace core {
class Engine;
struct Sprite;
class UiButton;
}  // namespace core

namespace tessera {

inline constexpr std::string_view kSoundOffKey = "SoundOff";

// Mutes the sound service when the store says so.
void ApplySoundSetting(core::Engine& engine);
// Switches the sound and stores the choice.
void SetSoundOff(core::Engine& engine, bool off);

// The M key and the sound button of one screen; the button shows the state.
class SoundSwitch : public core::Component {
 public:
  struct Look {
    const core::Sprite* on = nullptr;
    const core::Sprite* onPressed = nullptr;
    const core::Sprite* off = nullptr;
    const core::Sprite* offPressed = nullptr;
  };
  // Without a button only the key works.
  void ShowOn(core::UiButton* button, Look look);

  void OnStart() override { ShowState(); }
  void OnFrame() override;
  // Changes only on input.
  float NextChangeIn() const override { return kNoTimedChange; }
  void OnButtonSound();

  TESSERA_MESSAGES(SoundSwitch, TESSERA_ON(SoundSwitch, OnButtonSound))

 private:
  void ShowState();
  core::UiButton* button_ = nullptr;
  Look look_;
};

}  // namespace tessera
