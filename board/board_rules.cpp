// Which tiles are free and how many pairs can be taken off right now.
//
// The free scan and the pair count run up to 120 times within one frame during
// a re-deal, so they work on row bit masks. The plain walks over the grids are
// kept beside them (the ...ByWalk methods): they are the rules as written, and
// the tests hold the fast versions to them.

#include <algorithm>
#include <bit>

#include "board/make_cube.h"
#include "board/theme_materials.h"

namespace tessera {

namespace {
using themes::kFaceCodes;

struct Bounds {
  int x, y, z;
};

// The extents the scans may use; kept inside the grids whatever the statics hold.
Bounds ScanBounds() {
  return {std::clamp(MakeCube::DefMaxX, 0, MakeCube::kMaxDefMaxX), std::clamp(MakeCube::DefMaxY, 0, MakeCube::kMaxDefMaxY),
          std::clamp(MakeCube::DefMaxZ, 0, MakeCube::kMaxDefMaxZ)};
}

// Both flag grids back to 0 over the scanned box, before a free scan.
void ClearScanFlags(MakeCube::FlagGrid& free, MakeCube::FlagGrid& paired, Bounds b) {
  for (int z = 0; z < b.z; ++z)
    for (int y = 0; y < b.y; ++y)
      for (int x = 0; x < b.x; ++x) free(x, y, z) = paired(x, y, z) = 0;
}
}  // namespace

void MakeCube::ClearHintPair() {
  enPairHitX1 = enPairHitY1 = enPairHitZ1 = -1;
  enPairHitX2 = enPairHitY2 = enPairHitZ2 = -1;
}

// ---------------------------------------------------------------- tests of one tile

bool MakeCube::CheckSelTwo(int selx, int sely, int selz, int /*selc*/) const {
  if (Occupied(selx, sely, selz + 1)) return true;
  if (HalfStep(selx, sely, selz)) return Occupied(selx - 1, sely, selz + 1) && !HalfStep(selx - 1, sely, selz + 1);
  return Occupied(selx + 1, sely, selz + 1) && HalfStep(selx + 1, sely, selz + 1);
}

bool MakeCube::CheckOneCanbeSelect(int selx, int sely, int selz, int selc) const {
  if (CheckSelTwo(selx, sely, selz, selc)) return false;
  if (!Occupied(selx + 1, sely, selz) || !Occupied(selx - 1, sely, selz)) return true;
  if (selc == 0) return false;
  // Held by both row neighbours: free as the second pick next to a selected twin.
  return sely == TouchLocY0 && selz == TouchLocZ0 && (TouchLocX0 == selx + 1 || TouchLocX0 == selx - 1) &&
         childCubeObjType.Get(TouchLocX0, sely, selz, 0) == childCubeObjType.Get(selx, sely, selz, 0);
}

// ---------------------------------------------------------------- plain walks

int MakeCube::MaskCanbeSelectByWalk() {
  const Bounds b = ScanBounds();
  ClearScanFlags(childCubeObjEnChk, childCubeObjTempB, b);

  int count = 0;
  for (int z = 0; z < b.z; ++z)
    for (int y = 1; y < b.y; ++y)
      for (int x = 1; x < b.x; ++x)
        if (Occupied(x, y, z) && CheckOneCanbeSelect(x, y, z, 0)) {
          childCubeObjEnChk(x, y, z) = 1;
          SelectOneOnlyX = x;
          SelectOneOnlyY = y;
          ++count;
        }
  freeRowsFresh_ = false;
  return count;
}

bool MakeCube::CheckGropEnPair(int selx, int sely, int selz) {
  const Bounds b = ScanBounds();
  const int face = childCubeObjType.Get(selx, sely, selz, 0);
  for (int z = 0; z < b.z; ++z)
    for (int y = 1; y < b.y; ++y)
      for (int x = 1; x < b.x; ++x) {
        if (x == selx && y == sely && z == selz) continue;
        if (childCubeObjTempB(x, y, z) == 1 || childCubeObjEnChk(x, y, z) == 0 || !Occupied(x, y, z)) continue;
        if (childCubeObjType(x, y, z) != face) continue;
        childCubeObjTempB(x, y, z) = 1;
        if (FlagGrid::Contains(selx, sely, selz)) childCubeObjTempB(selx, sely, selz) = 1;
        enPairHitX1 = x, enPairHitY1 = y, enPairHitZ1 = z;
        enPairHitX2 = selx, enPairHitY2 = sely, enPairHitZ2 = selz;
        return true;
      }
  return false;
}

bool MakeCube::CheckNeiCanbeSelect1(int rex, int rey, int rez) {
  const int nx = UncoveredRowTwin(rex, rey, rez, childCubeObjType.Get(rex, rey, rez, 0));
  if (nx < 0) return false;
  enPairHitX1 = rex, enPairHitY1 = rey, enPairHitZ1 = rez;
  enPairHitX2 = nx, enPairHitY2 = rey, enPairHitZ2 = rez;
  return true;
}

int MakeCube::UncoveredRowTwin(int x, int y, int z, int face) const {
  // Right neighbour first; the face comparison also rules out empty cells.
  for (const int nx : {x + 1, x - 1})
    if (!CheckSelTwo(nx, y, z, 0) && childCubeObjType.Get(nx, y, z, 0) == face) return nx;
  return -1;
}

int MakeCube::CheckAllEnPairByWalk() {
  const Bounds b = ScanBounds();
  ClearHintPair();
  int count = 0;
  for (int z = 0; z < b.z; ++z)
    for (int y = 1; y < b.y; ++y)
      for (int x = 1; x < b.x; ++x) {
        if (!Occupied(x, y, z) || childCubeObjEnChk(x, y, z) == 0 || childCubeObjTempB(x, y, z) == 1) continue;
        if (CheckGropEnPair(x, y, z)) {
          ++count;
        } else if (CheckNeiCanbeSelect1(x, y, z)) {
          childCubeObjTempB(x, y, z) = 1;
          ++count;
        }
      }
  freeRowsFresh_ = false;
  PlayStatics::enPairAmounmt = count;
  return count;
}

// ---------------------------------------------------------------- fast versions

int MakeCube::MaskCanbeSelect() {
  const Bounds b = ScanBounds();
  ClearScanFlags(childCubeObjEnChk, childCubeObjTempB, b);

  // Occupancy and half-step marks, one bit per column, for the scanned rows,
  // from column 0 to DefMaxX and up to layer DefMaxZ: the tests look one cell
  // beyond the occupied range on every side.
  std::array<std::array<std::uint32_t, kGridY>, kFlagZ + 1> occupied{}, half{};
  const int topLayer = std::min(b.z, kGridZ - 1);
  const int lastColumn = std::min(b.x, kGridX - 1);
  for (int z = 0; z <= topLayer; ++z)
    for (int y = 1; y < b.y; ++y) {
      std::uint32_t o = 0, h = 0;
      for (int x = 0; x <= lastColumn; ++x) {
        o |= static_cast<std::uint32_t>(childCubeObjIdx(x, y, z) >= 1) << x;
        h |= static_cast<std::uint32_t>(childCubeObjLoc(x, y, z) == '@') << x;
      }
      occupied[static_cast<std::size_t>(z)][static_cast<std::size_t>(y)] = o;
      half[static_cast<std::size_t>(z)][static_cast<std::size_t>(y)] = h;
    }

  // Columns 1 .. DefMaxX - 1.
  const std::uint32_t interior = b.x >= 2 ? ((1u << b.x) - 1u) & ~1u : 0u;
  for (auto& layer : freeRows_) layer.fill(0);
  int count = 0;
  for (int z = 0; z < b.z; ++z)
    for (int y = 1; y < b.y; ++y) {
      const auto zi = static_cast<std::size_t>(z), yi = static_cast<std::size_t>(y);
      const std::uint32_t row = occupied[zi][yi];
      if (row == 0) continue;
      const std::uint32_t above = occupied[zi + 1][yi];
      const std::uint32_t halfHere = half[zi][yi];
      const std::uint32_t halfAbove = half[zi + 1][yi];
      // Covered: a tile straight above; for a plain cell a half-step tile above
      // its right neighbour; for a half-step cell a plain tile above its left one.
      const std::uint32_t covered = above | (~halfHere & ((above & halfAbove) >> 1)) |
                                    (halfHere & ((above & ~halfAbove) << 1));
      const std::uint32_t heldBothSides = (row << 1) & (row >> 1);
      const std::uint32_t free = row & ~covered & ~heldBothSides & interior;
      if (free == 0) continue;
      freeRows_[zi][yi] = free;
      count += std::popcount(free);
      for (std::uint32_t bits = free; bits != 0; bits &= bits - 1) childCubeObjEnChk(std::countr_zero(bits), y, z) = 1;
      SelectOneOnlyX = 31 - std::countl_zero(free);
      SelectOneOnlyY = y;
    }
  freeRowsFresh_ = true;
  return count;
}

int MakeCube::CheckAllEnPair() {
  // The fast count leans on a free scan just before it; otherwise walk.
  if (!freeRowsFresh_) return CheckAllEnPairByWalk();
  freeRowsFresh_ = false;
  const Bounds b = ScanBounds();

  struct FreeTile {
    int x, y, z, face;
  };
  std::array<FreeTile, kTileSlots> tiles;
  std::size_t tileCount = 0;
  for (int z = 0; z < b.z; ++z)
    for (int y = 1; y < b.y; ++y)
      for (std::uint32_t bits = freeRows_[static_cast<std::size_t>(z)][static_cast<std::size_t>(y)]; bits != 0;
           bits &= bits - 1) {
        const int x = std::countr_zero(bits);
        const int face = childCubeObjType(x, y, z);
        if (face < 1 || face > kFaceCodes || tileCount == tiles.size()) return CheckAllEnPairByWalk();
        tiles[tileCount++] = {x, y, z, face};
      }

  // In scan order, each free tile pairs with the next unpaired free tile of its
  // face; the pair is found when its first tile is scanned.
  ClearHintPair();
  int count = 0;
  std::ptrdiff_t lastFound = -1;  // index of the scanning tile of the last pair found
  auto record = [&](std::ptrdiff_t scanning, const FreeTile& first, const FreeTile& second) {
    ++count;
    if (scanning < lastFound) return;
    lastFound = scanning;
    enPairHitX1 = first.x, enPairHitY1 = first.y, enPairHitZ1 = first.z;
    enPairHitX2 = second.x, enPairHitY2 = second.y, enPairHitZ2 = second.z;
  };
  std::array<std::ptrdiff_t, kFaceCodes + 1> waiting;
  waiting.fill(-1);
  for (std::size_t i = 0; i < tileCount; ++i) {
    const FreeTile& tile = tiles[i];
    std::ptrdiff_t& first = waiting[static_cast<std::size_t>(tile.face)];
    if (first < 0) {
      first = static_cast<std::ptrdiff_t>(i);
      continue;
    }
    const FreeTile& scanning = tiles[static_cast<std::size_t>(first)];
    childCubeObjTempB(scanning.x, scanning.y, scanning.z) = 1;
    childCubeObjTempB(tile.x, tile.y, tile.z) = 1;
    record(first, tile, scanning);
    first = -1;
  }

  // A free tile left without a free twin may still pair with an uncovered row
  // neighbour of its face, which the neighbour exception lets the player pick.
  for (int face = 1; face <= kFaceCodes; ++face) {
    const std::ptrdiff_t index = waiting[static_cast<std::size_t>(face)];
    if (index < 0) continue;
    const FreeTile& tile = tiles[static_cast<std::size_t>(index)];
    const int nx = UncoveredRowTwin(tile.x, tile.y, tile.z, face);
    if (nx < 0) continue;
    childCubeObjTempB(tile.x, tile.y, tile.z) = 1;
    record(index, tile, FreeTile{nx, tile.y, tile.z, face});
  }

  PlayStatics::enPairAmounmt = count;
  return count;
}

}  // namespace tessera
