#pragma once
// A particle burst: emitted when the system starts, simulated on the frame loop,
// drawn as billboards by the backend ordered by sorting layer and order.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace core {

class ParticleSystem : public Component {
 public:
  // Settings, fixed by the template.
  float startLifetime = 1.0f;  // seconds a particle lives
  float duration = 1.0f;       // seconds of emission
  int burstCount = 40;         // particles emitted at start
  float emissionRate = 0.0f;   // further particles per second during `duration`
  float startSpeedMin = 1.0f, startSpeedMax = 3.0f;
  float startSize = 0.1f;
  float endSize = -1.0f;  // size at the end of a particle's life; below 0: startSize
  vec4 startColor{1.0f};
  vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  vec3 gravity{0.0f, -2.0f, 0.0f};
  std::string texture;  // image relative to the asset folder; empty: a soft dot
  bool additive = true;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  struct Particle {
    vec3 position;
    vec3 velocity;
    float age;
    float lifetime;
  };
  const std::vector<Particle>& particles() const { return particles_; }
  bool alive() const { return !particles_.empty() || emitting_; }
  // Size of a particle now, blending from startSize to endSize over its life.
  float SizeOf(const Particle& p) const;
  void SetSeed(std::uint32_t seed) { seed_ = seed; }

  void OnStart() override;
  void OnFrame() override;
  float NextChangeIn() const override { return alive() ? 0.0f : kNoTimedChange; }

 private:
  void Emit(int count);
  float Next01();

  std::vector<Particle> particles_;
  float elapsed_ = 0;
  float emitDebt_ = 0;
  bool emitting_ = false;
  std::uint32_t seed_ = 12345;
};

}  // namespace core
