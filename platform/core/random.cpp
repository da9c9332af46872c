#include "platform/core/random.h"

namespace core {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(engine_);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Draw on a closed grid so both ends can come up.
  constexpr std::uint64_t kSteps = 1u << 24;
  std::uniform_int_distribution<std::uint64_t> dist(0, kSteps);
  const float t = static_cast<float>(dist(engine_)) / static_cast<float>(kSteps);
  return min + (max - min) * t;
}

}  // namespace core
