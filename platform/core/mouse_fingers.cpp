/*
 * Turns mouse events into finger events on Input: finger 0 for the left button, two more fingers
 * for a pan with the other buttons. Two flags remember what is held, so a repeated press or a
 * release without a press does nothing, and moves reach only fingers that are down.
 */
#include "platform/core/mouse_fingers.h"

namespace core {

void MouseFingers::Press(Input& input, MouseButton button, vec2 pixel) {
  if (button == MouseButton::Left) {
    if (leftDown_) return;
    leftDown_ = true;
    input.FingerDown(0, pixel);
  } else if (!panDown_) {
    panDown_ = true;
    input.FingerDown(kPanFingerA, pixel - vec2(kPanHalfGap, 0));
    input.FingerDown(kPanFingerB, pixel + vec2(kPanHalfGap, 0));
  }
}

void MouseFingers::Release(Input& input, MouseButton button, vec2 pixel) {
  if (button == MouseButton::Left) {
    if (!leftDown_) return;
    leftDown_ = false;
    // FingerUp carries no position, so the finger is first brought to the release point.
    input.FingerMove(0, pixel);
    input.FingerUp(0);
  } else if (panDown_) {
    panDown_ = false;
    input.FingerUp(kPanFingerA);
    input.FingerUp(kPanFingerB);
  }
}

void MouseFingers::Move(Input& input, vec2 pixel) {
  if (leftDown_) input.FingerMove(0, pixel);
  if (panDown_) {
    input.FingerMove(kPanFingerA, pixel - vec2(kPanHalfGap, 0));
    input.FingerMove(kPanFingerB, pixel + vec2(kPanHalfGap, 0));
  }
}

void MouseFingers::Wheel(Input& input, float turns) {
  // Only the sign counts: 0.25 turns and 3 turns both send one PageUp.
  if (turns != 0) input.KeyDown(turns > 0 ? Key::PageUp : Key::PageDown);
}

void MouseFingers::LetGo(Input& input) {
  if (leftDown_) input.FingerUp(0);
  if (panDown_) {
    input.FingerUp(kPanFingerA);
    input.FingerUp(kPanFingerB);
  }
  leftDown_ = panDown_ = false;
}

}  // namespace core
