#pragma once
// The burst at the world origin when a level is finished: FinalProc on the
// board object hears "CreateFinalTime" and asks the scene's effect spawner.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace core {
class ParticleSystem;
}

namespace tessera {

class SpecialEffectsScript : public core::Component {
 public:
  // The spawner of the current scene; null until one is created.
  static SpecialEffectsScript* Instance;
  static void ResetStatics() { Instance = nullptr; }

  // Template path of the burst, from the scene layout.
  std::string fireEffect;

  void OnCreate() override;
  void OnDestroy() override;

  void Explosion(core::vec3 position);
  float NextChangeIn() const override { return kNoTimedChange; }  // spawns on call only

 private:
  core::ParticleSystem* instantiate(std::string_view templatePath, core::vec3 position);

  // Templates are factories here, so the renderer settings given to the
  // template apply to every copy made from it.
  std::string sortingLayerName_;
  int sortingOrder_ = 0;
};

class FinalProc : public core::Component {
 public:
  void CreateFinalTime(std::string_view);
  float NextChangeIn() const override { return kNoTimedChange; }
  TESSERA_MESSAGES(FinalProc, TESSERA_ON(FinalProc, CreateFinalTime))
};

}  // namespace tessera
