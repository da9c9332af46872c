#include "platform/core/random.h"

#include <algorithm>

namespace core {

std::uint64_t Random::Below(std::uint64_t n) {
  // Raw values below 2^64 mod n would make the low results likelier; draw again.
  const std::uint64_t rejectBelow = (0 - n) % n;
  for (;;) {
    const std::uint64_t raw = engine_();
    if (raw >= rejectBelow) return raw % n;
  }
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(Below(span)));
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // A closed grid of 2^24 + 1 points, so both ends can come up.
  constexpr std::uint64_t kSteps = std::uint64_t{1} << 24;
  const float t = static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
  // One rounding per statement: a fused multiply-add would round differently.
  const float offset = (max - min) * t;
  const float value = min + offset;
  return std::min(value, max);
}

}  // namespace core
