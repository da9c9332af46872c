#pragma once
// Playing the game screen without a mouse: the free tiles join the screen's
// buttons under the keyboard focus, so the arrows and Tab move the ring between
// them in screen space and Enter or Space picks the tile in focus, as a tap on
// it would; H asks for a hint and R for a reshuffle, as their buttons do.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/focus.h"

namespace tessera {

class MakeCube;
class PlayScript;

class KeyboardPlay : public core::Component, public core::FocusSource {
 public:
  // Scene paths it looks up.
  static constexpr const char* kScreen = "PlayScript";
  static constexpr const char* kBoard = "Scripts";

  void OnStart() override;
  void OnFrame() override;
  // Changes only on input.
  float NextChangeIn() const override { return kNoTimedChange; }

  // The tiles a pick would take now, while the level is in play.
  void OfferSpots(std::vector<core::FocusSpot>& spots) override;
  void PressSpot(const core::FocusSpot& spot) override;

 private:
  PlayScript* screen_ = nullptr;
  MakeCube* board_ = nullptr;
};

}  // namespace tessera
