/*
 * Moves the camera in short timed bursts: a command sets a speed and a countdown, and OnFrame
 * applies that speed until the countdown runs out. Each kind of move has its own countdown, so an
 * orbit, a zoom and a pan can overlap. CamRotY1 and CamZoom1 replace a move in progress, while the
 * other commands are dropped until their own countdown ends.
 */
#include "play/camera_proc.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace tessera {

namespace {

// Degrees per second for a command value: the gestures send pixels, the opening a tilt.
constexpr float TurnSpeed(float val) { return val / 5 * 9; }

// Turning towards a larger angle is allowed left of +45, towards a smaller one
// right of −45 (315); the angle is read back in [0, 360).
bool TurnAllowed(float speed, float angle) {
  if (speed > 0) return angle > 180 || angle < 45;
  return angle < 180 || (315 < angle && angle < 360);
}

}  // namespace

void CameraProc::OnStart() {
  transform().SetPosition({0, 0.1f, -4});
  transform().SetEulerAngles({0, 0, 0});
}

void CameraProc::OnFrame() {
  const float dt = engine().deltaTime();
  Orbit(CamRotXTime, TargetXSpeed, transform().eulerAngles().y, core::kUp);
  Orbit(CamRotYTime, TargetYSpeed, transform().eulerAngles().x, core::kRight);
  if (CamZoomTime > 0) {
    CamZoomTime -= dt;
    transform().TranslateSelf({0, 0, dt * CamZoomIOSpeed});
  }
  if (CamMoveXTime > 0) {
    CamMoveXTime -= dt;
    transform().TranslateSelf({-dt * CamMoveXSpeed, 0, 0});
  }
  // The frame that ends a countdown still moves by its whole dt: at 60 frames a second a 0.01 s
  // pan lasts one frame and covers 1/60 s of its speed.
  if (CamMoveYTime > 0) {
    CamMoveYTime -= dt;
    transform().TranslateSelf({0, -dt * CamMoveYSpeed, 0});
  }
}

float CameraProc::NextChangeIn() const {
  for (const float time : {CamRotXTime, CamRotYTime, CamZoomTime, CamMoveXTime, CamMoveYTime})
    if (time > 0) return 0;
  return kNoTimedChange;
}

// Time runs down even where the angle window forbids the turn, so a blocked command expires
// instead of waiting for the angle to change.
void CameraProc::Orbit(float& time, float speed, float angle, core::vec3 axis) {
  if (time <= 0) return;
  const float dt = engine().deltaTime();
  time -= dt;
  if (TurnAllowed(speed, angle)) transform().RotateAround(OrbitCentre(), axis, dt * speed);
}

core::vec3 CameraProc::OrbitCentre() const {
  return target ? target->transform().position() : core::vec3(0.0f);
}

bool CameraProc::StepPanCount(int& count, float val, int limit) {
  // A step counts right or up for a positive value, left or down otherwise (0 included).
  if (val > 0) {
    if (count >= limit) return false;
    ++count;
  } else {
    if (count <= -limit) return false;
    --count;
  }
  return true;
}

void CameraProc::CamRotX(float val) {
  if (CamRotXTime > 0) return;
  // A value of 10 gives 18 degrees a second, about 2.7 degrees over the 0.15 s.
  TargetXSpeed = TurnSpeed(val);
  CamRotXTime = 0.15f;
}

void CameraProc::CamRotY(float val) {
  if (CamRotYTime > 0) return;
  TargetYSpeed = TurnSpeed(val);
  CamRotYTime = 0.15f;
}

void CameraProc::CamRotY1(float val) {
  TargetYSpeed = TurnSpeed(val);
  CamRotYTime = 0.2f;
}

void CameraProc::CamZoom(float val) {
  if (CamZoomTime > 0) return;
  float speed = 0;
  if (val > 0) {
    if (CamZoomVal >= 50) return;
    speed = 0.7f * std::min(val, 7.0f);
  } else {
    if (CamZoomVal <= -80) return;
    speed = 0.6f * std::max(val, -7.0f);
  }
  CamZoomIOSpeed = speed;
  // The budget adds up speeds, not distances, and is checked before the addition, so it can end
  // past its limit: at 49 a value of 7 adds 4.9 and leaves 53.9.
  CamZoomVal += speed;
  CamZoomTime = 0.02f;
}

// Ignores the zoom limits but still counts towards the budget, so it affects what CamZoom allows
// afterwards.
void CameraProc::CamZoom1(float val) {
  CamZoomIOSpeed = 2 * val;
  CamZoomVal += 2 * val;
  CamZoomTime = 0.2f;
}

void CameraProc::CamMoveX(float val) {
  // The countdown is tested first, so a command dropped during a pan uses up no step.
  if (CamMoveXTime > 0 || !StepPanCount(CamMoveXCount, val, 30)) return;
  CamMoveXSpeed = 0.4f * val;
  CamMoveXTime = 0.01f;
}

void CameraProc::CamMoveY(float val) {
  if (CamMoveYTime > 0 || !StepPanCount(CamMoveYCount, val, 35)) return;
  CamMoveYSpeed = 0.6f * val;
  CamMoveYTime = 0.01f;
}

}  // namespace tessera
