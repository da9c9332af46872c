#pragma once
// The pause of the game screen. The pause button or P pauses the level, and so
// does leaving the window (focus lost, minimised): the pause panel covers the
// board, so a pause gives no free look, and the scene is held, so its timers,
// the tiles in flight and the clock all wait and the clock counts only time
// played. Any key or press goes on; until then the game stays paused, however
// long the player is away.

#include "platform/core/component.h"
#include "platform/core/message.h"

namespace core {
class GameObject;
}

namespace tessera {

class PlayScript;

class PauseScript : public core::Component {
 public:
  // Scene paths the pause looks up.
  static constexpr const char* kPanel = "PausePanel";
  static constexpr const char* kScreen = "PlayScript";

  void OnStart() override;
  void OnFrame() override;
  // Changes only on input.
  float NextChangeIn() const override { return kNoTimedChange; }

  void OnButtonPause();
  TESSERA_MESSAGES(PauseScript, TESSERA_ON(PauseScript, OnButtonPause))

  bool paused() const { return paused_; }

 private:
  // While the level runs, and not under an open advert, which holds the screen itself.
  bool CanPause() const;
  void Pause(const char* why);
  void Resume();

  core::GameObject* panel_ = nullptr;
  const PlayScript* screen_ = nullptr;
  bool paused_ = false;
  long pausedInFrame_ = -1;
};

}  // namespace tessera
