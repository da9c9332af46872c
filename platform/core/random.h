#pragma once
// Seedable uniform random source of the engine. The generator's output
// sequence is fixed by the C++ standard; the mapping to ranges is ours (the
// standard distributions differ between libraries), so one seed deals the same
// game with every toolchain and on every platform.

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
  // Uniform in [0, n), n >= 1.
  std::uint64_t Below(std::uint64_t n);

  std::mt19937_64 engine_;
};

}  // namespace core
