#pragma once
// Seedable uniform random source of the engine.

#include <cstdint>
#include <random>

namespace core {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // Uniform int in [min, max); an empty range (max <= min) yields min.
  int Range(int min, int max);
  // Uniform float in [min, max], both ends included.
  float Range(float min, float max);

 private:
  std::mt19937_64 engine_;
};

}  // namespace core
