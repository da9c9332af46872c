/*
 * Simulates a burst of particles. OnStart reserves room and emits the burst; OnFrame then emits at
 * the steady rate until the duration is over, moves the particles and removes those that have
 * outlived their lifetime.
 */
#include "platform/core/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace core {

float ParticleSystem::Next01() {
  // Own small generator, so effects never disturb the game's random sequence.
  seed_ = seed_ * 1664525u + 1013904223u;
  // 24 bits fit a float exactly, so the result stays in [0, 1) and never rounds up to 1.
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
  const vec3 origin = transform().position();
  for (int i = 0; i < count; ++i) {
    // Uniform direction on the sphere.
    const float z = Next01() * 2.0f - 1.0f;
    const float angle = Next01() * 6.2831853f;
    // Bands of equal height on a sphere have equal area, so a uniform z with a uniform angle
    // favours no direction.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const vec3 direction{r * std::cos(angle), r * std::sin(angle), z};
    const float speed = startSpeedMin + (startSpeedMax - startSpeedMin) * Next01();
    particles_.push_back({origin, direction * speed, 0.0f, startLifetime * (0.7f + 0.3f * Next01())});
  }
}

float ParticleSystem::SizeOf(const Particle& p) const {
  if (endSize < 0 || p.lifetime <= 0) return startSize;
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return startSize + (endSize - startSize) * t;
}

void ParticleSystem::OnStart() {
  particles_.reserve(static_cast<std::size_t>(burstCount + emissionRate * duration) + 1);
  emitting_ = true;
  Emit(burstCount);
}

void ParticleSystem::OnFrame() {
  const float dt = engine().deltaTime();
  elapsed_ += dt;
  if (emitting_) {
    if (elapsed_ >= duration) {
      emitting_ = false;
    } else if (emissionRate > 0) {
      // The fraction is carried between frames: at 30 per second and dt 0.02 the debt grows by
      // 0.6, so successive frames emit 0, 1, 0, 1.
      emitDebt_ += emissionRate * dt;
      const int count = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(count);
      Emit(count);
    }
  }
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace core
