// Dealing the face sequence of a new level and drawing faces in a theme.

#include <algorithm>
#include <utility>

#include "board/make_cube.h"
#include "board/theme_materials.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/rendering.h"

namespace tessera {

namespace {
using themes::kFaceCodes;
constexpr int kPassLength = 4 * kFaceCodes;
// Bounds the dealing at 20 * 136 = 2720 entries, however large the requested amount.
constexpr int kMaxPasses = 20;
}  // namespace

void MakeCube::SetLevel0(int amount) {
  core::Random& random = engine().random();

  std::array<int, kFaceCodes> codes{};
  std::copy_n(TabDefInit.begin(), kFaceCodes, codes.begin());
  // This order decides which faces a small level shows: 40 tiles use just the first ten codes.
  for (int i = 0; i < 200; ++i) {
    const int a = random.Range(0, kFaceCodes);
    const int b = random.Range(0, kFaceCodes);
    std::swap(codes[static_cast<std::size_t>(a)], codes[static_cast<std::size_t>(b)]);
  }

  // Quads of each code in the shuffled order, pass after pass, until `amount`
  // is covered; the last quad may spill two entries past it.
  bool dealt = false;
  for (int pass = 0, base = 0; pass < kMaxPasses && !dealt; ++pass, base += kPassLength)
    for (int k = 0; k < kFaceCodes; ++k) {
      for (int j = 0; j < 4; ++j) {
        const int entry = base + 4 * k + j;
        if (entry < kTileSlots) TabDefBuf[static_cast<std::size_t>(entry)] = codes[static_cast<std::size_t>(k)];
      }
      // For amount 6 this holds at k = 1 (4 + 4 >= 6): two quads are written, and the first six
      // entries hold four of the first code and two of the second.
      if (base + 4 * k + 4 >= amount) {
        dealt = true;
        break;
      }
    }

  PlayStatics::CardAmount = amount;

  // Swaps stay within the entries in use; a spilled entry swapped in could leave a face without
  // its partner.
  const int used = std::min(amount, kTileSlots);
  for (int i = 0; i < 500; ++i) {
    const int c = random.Range(0, used);
    const int d = random.Range(0, used);
    std::swap(TabDefBuf[static_cast<std::size_t>(c)], TabDefBuf[static_cast<std::size_t>(d)]);
  }
}

void MakeCube::ChangeCubeMaterial(int rei, int ret) {
  core::GameObject* tile = TileByNumber(rei);
  if (!tile) return;

  const core::Material* face = nullptr;
  bool lookedUp = false;
  for (core::GameObject* part : tile->children()) {
    if (part->name().empty() || part->name()[0] != 'M') continue;
    auto* renderer = part->GetComponent<core::MeshRenderer>();
    if (!renderer) continue;
    // The material is looked up once, at the first matching part; if none is found the tile keeps
    // what it shows.
    if (!lookedUp) {
      face = engine().resources().FindMaterial(themes::FaceMaterialPath(SelStyle, ret));
      lookedUp = true;
    }
    if (!face) return;
    // Slot 0 carries the face; further materials of the part stay as they are.
    if (renderer->materials.empty()) renderer->materials.push_back(face);
    else renderer->materials[0] = face;
  }
}

}  // namespace tessera
