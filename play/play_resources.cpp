/*
 * Registers one template under kFinishBurstTemplate: a function that gives the root object it
 * receives a particle system with the burst's settings.
 */
#include "play/play_resources.h"

#include "platform/core/game_object.h"
#include "platform/core/particles.h"
#include "platform/core/resources.h"

namespace tessera {

void RegisterPlayResources(core::Resources& resources) {
  // Gold stars thrown out of the middle of the emptied board.
  resources.AddTemplate(kFinishBurstTemplate, [](core::GameObject& root) {
    auto& burst = root.AddComponent<core::ParticleSystem>();
    burst.startLifetime = 2.5f;
    burst.duration = 0.6f;
    burst.burstCount = 90;
    burst.emissionRate = 60;
    burst.startSpeedMin = 1.5f;
    burst.startSpeedMax = 4.0f;
    burst.startSize = 0.18f;
    burst.startColor = {1.0f, 0.86f, 0.35f, 1.0f};
    // Alpha falls from 1 to 0 towards the end colour, so stars fade out instead of vanishing.
    burst.endColor = {1.0f, 0.45f, 0.2f, 0.0f};
    burst.gravity = {0, -1.5f, 0};
    burst.texture = "Effects/star.png";
  });
}

}  // namespace tessera
