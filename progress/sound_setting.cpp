/*
 * Keeps the sound service, the stored setting and the button's picture in step. Key and button
 * take the same path: switch the service, store the choice, then redraw from the service's muted
 * state.
 */
#include "progress/sound_setting.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/core/ui.h"

namespace tessera {

void ApplySoundSetting(core::Engine& engine) { engine.audio().SetMuted(engine.prefs().GetInt(kSoundOffKey) != 0); }

void SetSoundOff(core::Engine& engine, bool off) {
  engine.audio().SetMuted(off);
  engine.prefs().SetInt(kSoundOffKey, off ? 1 : 0);
}

void SoundSwitch::ShowOn(core::UiButton* button, Look look) {
  button_ = button;
  look_ = look;
  ShowState();
}

void SoundSwitch::OnFrame() {
  if (engine().input().GetKeyDown(core::Key::M)) OnButtonSound();
}

void SoundSwitch::OnButtonSound() {
  SetSoundOff(engine(), !engine().audio().muted());
  engine().log().Write(engine().audio().muted() ? "Sound off" : "Sound on");
  ShowState();
}

void SoundSwitch::ShowState() {
  if (!button_) return;
  const bool off = engine().audio().muted();
  core::UiImage* image = button_->gameObject().GetComponent<core::UiImage>();
  // A sprite missing from the look leaves the button's current picture in place, so a screen may
  // supply only some of the four.
  if (image && (off ? look_.off : look_.on)) image->sprite = off ? look_.off : look_.on;
  if (off ? look_.offPressed : look_.onPressed) button_->pressedSprite = off ? look_.offPressed : look_.onPressed;
}

}  // namespace tessera
