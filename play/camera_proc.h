#pragma once
// The camera rig of the game scene: short timed orbit, zoom and pan moves on
// command, each kept within its own limits (angle windows, zoom budget, pan steps).

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace core {
class GameObject;
}

namespace tessera {

class CameraProc : public core::Component {
 public:
  core::GameObject* target = nullptr;  // orbit centre, from the scene layout
  float TargetXSpeed = 0;
  float TargetYSpeed = 0;
  float CamZoomTime = 0;
  float CamRotXTime = 0;
  float CamRotYTime = 0;
  float CamMoveXTime = 0;
  float CamMoveXSpeed = 0;
  float CamMoveYTime = 0;
  float CamMoveYSpeed = 0;
  float CamZoomIOSpeed = 0;
  float CamZoomVal = 0;
  int CamMoveXCount = 0;
  int CamMoveYCount = 0;

  void OnStart() override;
  void OnFrame() override;
  // At once while a move runs; the rig only moves on command.
  float NextChangeIn() const override;

  void CamRotX(float val);
  void CamRotY(float val);
  void CamRotY1(float val);
  void CamZoom(float val);
  void CamZoom1(float val);
  void CamMoveX(float val);
  void CamMoveY(float val);

  TESSERA_MESSAGES(CameraProc, TESSERA_ON(CameraProc, CamRotX), TESSERA_ON(CameraProc, CamRotY),
                   TESSERA_ON(CameraProc, CamRotY1), TESSERA_ON(CameraProc, CamZoom),
                   TESSERA_ON(CameraProc, CamZoom1), TESSERA_ON(CameraProc, CamMoveX),
                   TESSERA_ON(CameraProc, CamMoveY))

 private:
  core::vec3 OrbitCentre() const;
  // Counts one pan step within ±limit; false (nothing counted) at the limit.
  static bool StepPanCount(int& count, float val, int limit);
  void Orbit(float& time, float speed, float angle, core::vec3 axis);
};

}  // namespace tessera
