#pragma once
// The mouse as the game's fingers, the same in every backend: the left button
// is one finger (a tap picks, a hold and drag turns the camera); the right or
// middle button is two fingers 80 px apart moving together (a pan); the wheel
// zooms as Page Up and Page Down do. Touch screens' fingers take ids from
// kFirstTouchFinger on, so they never meet the mouse's.

#include "platform/core/input.h"
#include "platform/core/math.h"

namespace core {

enum class MouseButton { Left, Right, Middle };

class MouseFingers {
 public:
  static constexpr int kFirstTouchFinger = 10;

  void Press(Input& input, MouseButton button, vec2 pixel);
  void Release(Input& input, MouseButton button, vec2 pixel);
  void Move(Input& input, vec2 pixel);
  // Wheel turns: positive away from the player (zoom in), as Page Up.
  void Wheel(Input& input, float turns);
  // The window lost the pointer (focus went elsewhere): whatever is held is let go.
  void LetGo(Input& input);
  bool anyDown() const { return leftDown_ || panDown_; }

 private:
  static constexpr int kPanFingerA = 1, kPanFingerB = 2;
  static constexpr float kPanHalfGap = 40.0f;
  bool leftDown_ = false;
  bool panDown_ = false;
};

}  // namespace core
