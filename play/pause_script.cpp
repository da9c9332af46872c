/*
 * Switches the game screen between running and paused. While it runs, OnFrame looks for a reason
 * to pause; while it is paused, for a key or press to go on. Pause and Resume change the flag, the
 * screen hold and the panel together, and CanPause gates the button as well as the frame check.
 */
#include "play/pause_script.h"

#include <algorithm>
#include <string>

#include "board/make_cube.h"
#include "platform/core/adverts.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "play/play_script.h"

namespace tessera {

void PauseScript::OnStart() {
  panel_ = engine().Find(kPanel);
  core::GameObject* screenObject = engine().Find(kScreen);
  screen_ = screenObject ? screenObject->GetComponent<PlayScript>() : nullptr;
  if (panel_) panel_->SetActive(false);
}

void PauseScript::OnFrame() {
  const core::Input& input = engine().input();
  if (paused_) {
    // The key or press that paused is not the one that goes on.
    if (engine().frameCount() == pausedInFrame_) return;
    const auto& events = input.pointerEvents();
    const bool pressed = std::any_of(events.begin(), events.end(), [](const auto& e) { return e.down; });
    if (input.AnyKeyDown() || pressed) Resume();
    return;
  }
  if (!CanPause()) return;
  if (input.GetKeyDown(core::Key::P)) Pause("P");
  else if (input.windowLeft()) Pause("the window was left");
}

void PauseScript::OnButtonPause() {
  if (!paused_ && CanPause()) Pause("the button");
}

bool PauseScript::CanPause() const {
  // FinalFlag can be up before the play screen has made GameOverType nonzero, so both are tested.
  if (!screen_ || screen_->GameOverType != 0 || MakeCube::FinalFlag) return false;
  const core::AdService* adverts = engine().adverts();
  return !(adverts && adverts->HoldsScreen());
}

void PauseScript::Pause(const char* why) {
  paused_ = true;
  pausedInFrame_ = engine().frameCount();
  // Resume is called from OnFrame alone, so this component has to keep getting frames while the
  // screen is held.
  engine().HoldScreen(true);
  if (panel_) panel_->SetActive(true);
  engine().log().Write(std::string("Paused (") + why + ")");
}

void PauseScript::Resume() {
  paused_ = false;
  engine().HoldScreen(false);
  if (panel_) panel_->SetActive(false);
  engine().log().Write("Resumed");
}

}  // namespace tessera
