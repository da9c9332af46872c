/*
 * Spawns a burst from a template at a requested position and has the copy removed after its
 * particle lifetime. FinalProc receives the finish message and reaches the spawner through the
 * static Instance, which is set on creation and cleared on destruction; without a spawner the
 * message does nothing.
 */
#include "play/finish_effect.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/particles.h"
#include "platform/core/statics.h"

namespace tessera {

SpecialEffectsScript* SpecialEffectsScript::Instance = nullptr;

void SpecialEffectsScript::OnCreate() {
  // A spawner of an earlier scene cleared itself when it was destroyed.
  if (Instance) engine().log().Write("Multiple instances of SpecialEffectsHelper!");
  Instance = this;
  sortingLayerName_ = "Galaxy";
  sortingOrder_ = -50;
}

void SpecialEffectsScript::OnDestroy() {
  // A later spawner may have taken over Instance, and destroying an older one must not clear it.
  if (Instance == this) Instance = nullptr;
}

void SpecialEffectsScript::Explosion(core::vec3 position) { instantiate(fireEffect, position); }

core::ParticleSystem* SpecialEffectsScript::instantiate(std::string_view templatePath, core::vec3 position) {
  core::GameObject* copy = engine().Instantiate(templatePath, position, core::quat(1, 0, 0, 0));
  if (!copy) return nullptr;
  auto* particles = copy->GetComponentInChildren<core::ParticleSystem>();
  if (!particles) {
    // Without particles there is no lifetime to time the removal by, so the copy goes at once.
    engine().Destroy(copy);
    return nullptr;
  }
  particles->sortingLayerName = sortingLayerName_;
  particles->sortingOrder = sortingOrder_;
  engine().Destroy(copy, particles->startLifetime);
  return particles;
}

void FinalProc::CreateFinalTime(std::string_view) {
  if (SpecialEffectsScript::Instance) SpecialEffectsScript::Instance->Explosion({0, 0, 0});
}

}  // namespace tessera

using tessera::SpecialEffectsScript;
TESSERA_REGISTER_STATICS(SpecialEffectsScript)
