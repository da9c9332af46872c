#pragma once
// Fixed-size grids indexed by cell (x column, y row upwards, z layer).
// Stored with x innermost so that one row of one layer is contiguous.

#include <array>
#include <cassert>
#include <cstddef>

namespace tessera {

template <class T, int SizeX, int SizeY, int SizeZ>
class Grid3 {
 public:
  static constexpr int kSizeX = SizeX;
  static constexpr int kSizeY = SizeY;
  static constexpr int kSizeZ = SizeZ;

  static constexpr bool Contains(int x, int y, int z) {
    return x >= 0 && x < SizeX && y >= 0 && y < SizeY && z >= 0 && z < SizeZ;
  }

  T& operator()(int x, int y, int z) {
    assert(Contains(x, y, z));
    return cells_[Index(x, y, z)];
  }
  const T& operator()(int x, int y, int z) const {
    assert(Contains(x, y, z));
    return cells_[Index(x, y, z)];
  }
  // Bounded read: cells outside the grid read as `outside`.
  T Get(int x, int y, int z, T outside) const { return Contains(x, y, z) ? cells_[Index(x, y, z)] : outside; }

  void Fill(const T& value) { cells_.fill(value); }
  friend bool operator==(const Grid3&, const Grid3&) = default;

 private:
  static constexpr std::size_t Index(int x, int y, int z) {
    return (static_cast<std::size_t>(z) * SizeY + static_cast<std::size_t>(y)) * SizeX + static_cast<std::size_t>(x);
  }
  std::array<T, static_cast<std::size_t>(SizeX) * SizeY * SizeZ> cells_{};
};

}  // namespace tessera
