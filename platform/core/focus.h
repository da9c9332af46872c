#pragma once
// Keyboard focus. On every screen the arrows move a focus ring between the
// things the screen offers to press, nearest first in the pressed direction,
// Tab goes through them in reading order, and Enter or Space presses the one
// in focus. The buttons a press could reach are offered by themselves; a
// screen offers more (the game's free tiles) through a FocusSource. A pointer
// press hides the ring until the next focus key.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace core {

class GameObject;
class UiImage;

struct FocusSpot {
  const GameObject* object = nullptr;  // what is in focus; it stays so while it is offered
  vec4 rect{0.0f};                     // pixels: x, y of the bottom-left corner, width, height
  bool cycled = false;                 // Tab goes through these; when none is, through every spot
};

enum class FocusDirection { Left, Right, Up, Down };

// The spot nearest to `from` that lies in the pressed direction (within 45
// degrees of it first, then anywhere on that side), or -1.
int NearestInDirection(const std::vector<FocusSpot>& spots, vec2 from, FocusDirection direction);

class FocusSource {
 public:
  virtual ~FocusSource() = default;
  virtual void OfferSpots(std::vector<FocusSpot>& spots) = 0;
  virtual void PressSpot(const FocusSpot& spot) = 0;
};

class KeyboardFocus : public Component {
 public:
  FocusSource* source = nullptr;  // set by the screen that offers more than buttons
  vec4 ringColour{1.0f, 0.84f, 0.2f, 1.0f};

  void OnStart() override;
  void OnFrame() override;
  // Changes only on input.
  float NextChangeIn() const override { return kNoTimedChange; }

  const GameObject* focused() const { return shown_ ? focused_ : nullptr; }
  // The spots on offer now: the reachable buttons, then the source's.
  std::vector<FocusSpot> Spots() const;

 private:
  // The focused spot in `spots`, after moving the focus to the nearest one
  // when what it was on has gone; -1 when nothing is on offer.
  int Current(const std::vector<FocusSpot>& spots);
  int Default(const std::vector<FocusSpot>& spots) const;
  void Press(const FocusSpot& spot);
  void ShowRing(const FocusSpot* spot);

  const GameObject* focused_ = nullptr;
  vec2 lastCentre_{0.0f};
  bool shown_ = false;
  GameObject* ring_ = nullptr;
  UiImage* bars_[4] = {};
};

}  // namespace core
