#pragma once
// SavedGameKeeper: on the game screen's object, it keeps the level in play in
// the preference store (after every change of the board, and every few seconds
// of the clock), puts a saved game back when the scene was opened to continue
// it, clears it when the level is finished or another one chosen, and restarts
// the level from its first deal.

#include <optional>

#include "platform/core/component.h"
#include "progress/saved_game.h"

namespace tessera {

class MakeCube;
class PlayScript;

class SavedGameKeeper : public core::Component {
 public:
  // The clock alone is saved this often; a change of the board at once.
  static constexpr float kClockSaveInterval = 5.0f;

  void OnStart() override;
  void OnFrame() override;
  void OnGui() override;
  // Leaving the scene or closing the window keeps the clock to the last frame.
  void OnDestroy() override;
  // Saves follow what others change; only a game still to put back is due.
  float NextChangeIn() const override { return resume_ ? 0 : kNoTimedChange; }

  // Stores the level as first dealt, with a fresh allowance and the clock at
  // zero, and opens the game scene again to play it. False before the first deal.
  bool Restart();

 private:
  float TimePlayed() const;
  void Save(float played);

  PlayScript* screen_ = nullptr;
  MakeCube* board_ = nullptr;
  std::optional<SavedGame> resume_;  // put back once the level has started
  bool continued_ = false;
  bool clockLogged_ = false;
  bool cleared_ = false;
  int savedChanges_ = -1;
  float savedTime_ = 0;
};

}  // namespace tessera
