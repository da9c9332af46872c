#pragma once
// What the board shows a player beyond its rules: blocked tiles a little
// darker (a setting, on until switched off in the menu or with the D key),
// and a short shake of a tile whose pick the board ignored because it is
// blocked. It sits on the board object beside the board controller, so it
// hears every pick the game screen sends, just after the board has dealt
// with it; it never changes what the board decides.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace core {
class GameObject;
}

namespace tessera {

class MakeCube;

class TileCues : public core::Component {
 public:
  static constexpr float kDimmed = 0.78f;     // colour scale of a blocked tile: darker, still readable
  static constexpr float kShakeTime = 0.32f;  // seconds
  static constexpr float kShakeAngle = 8.0f;  // degrees at the start, dying away

  bool dimBlocked = true;

  void OnStart() override;
  void OnFrame() override;
  // The shake moves every frame; the dimming follows the board and the key.
  float NextChangeIn() const override { return shaking() ? 0 : kNoTimedChange; }

  // The pick the board has just been sent.
  void SeledObject(std::string_view str);

  TESSERA_MESSAGES(TileCues, TESSERA_ON(TileCues, SeledObject))

  bool shaking() const { return shakeTile_ > 0; }

 private:
  void Dim();
  void Shake();
  void StopShake();
  static void Tint(core::GameObject& tile, float scale);

  MakeCube* board_ = nullptr;
  int shakeTile_ = 0;  // tile number, 0 for none
  float shakeTime_ = 0;
  core::quat shakeRest_{1, 0, 0, 0};
};

}  // namespace tessera
