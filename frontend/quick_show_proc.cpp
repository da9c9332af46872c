#include "frontend/quick_show_proc.h"

#include <algorithm>

#include "board/levels/layout_reader.h"
#include "board/levels/level_catalogue.h"
#include "frontend/frontend_resources.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/rendering.h"

namespace tessera {

namespace {
constexpr char kTileMark = '#';
constexpr char kHalfStepMark = '@';
}  // namespace

// ------------------------------------------------------------ lifecycle

void QuickShowProc::OnCreate() {
  if (target) TarPos = target->transform().position();
  core::Transform& camera = transform();
  camera.SetPosition(TarPos + kCameraOffset);
  camera.LookAt(TarPos);
  if (target) TarPos = target->transform().position();
}

void QuickShowProc::OnStart() { MjMast = engine().Find(kMastName); }

// Orbiting moves and turns the camera together, so the stack spins in place.
void QuickShowProc::OnFrame() {
  transform().RotateAround(TarPos, core::kForward, kSpinDegreesPerSecond * engine().deltaTime());
}

// ------------------------------------------------------------ messages

void QuickShowProc::CreateLevel(int rel) {
  if (rel < 0) return;
  CopyLevelBuffer0(rel);
  CreateCube();
}

void QuickShowProc::RemoveCube(int /*unused*/) {
  const int held = std::min(CardDefAmount, kTileSlots);
  for (int i = 0; i < held; ++i) {
    core::GameObject*& tile = childCubeObj[static_cast<std::size_t>(i)];
    if (!tile) continue;
    engine().Destroy(tile);
    tile = nullptr;
  }
}

int QuickShowProc::tileCount() const {
  return static_cast<int>(std::count_if(childCubeObj.begin(), childCubeObj.end(), [](const core::GameObject* t) { return t != nullptr; }));
}

int QuickShowProc::drawnTileCount() const {
  return static_cast<int>(std::count_if(childCubeObj.begin(), childCubeObj.end(), [](const core::GameObject* t) {
    const auto* renderer = t ? t->GetComponent<core::MeshRenderer>() : nullptr;
    return renderer && renderer->enabled;
  }));
}

// ------------------------------------------------------------ reading

// Unlike the board, the preview keeps the last row length and layer height it
// read, not the largest; cells outside its grid are dropped.
void QuickShowProc::CopyLevelBuffer0(int rel) { CopyLevelBuffer(levels::ClassicLayout(rel)); }

void QuickShowProc::CopyLevelBuffer(std::string_view layout) {
  childCubeObjLoc.Fill(0);
  levels::ReadLayout(layout, [this](int column, int row, int layer, char mark) {
    if (LocGrid::Contains(column, row, layer)) childCubeObjLoc(column, row, layer) = mark;
  });
  const levels::LayoutExtents extents = levels::ReadPreviewExtents(layout);
  CardDefAmount = extents.CardDefAmount;
  DefMaxX = extents.DefMaxX;
  DefMaxY = extents.DefMaxY;
  DefMaxZ = extents.DefMaxZ;
}

// ------------------------------------------------------------ positions

float QuickShowProc::CaleLocPointX(int rex, int /*rez*/, int check) const {
  const float f = DefMaxX % 2 != 0 ? 0.5f : 1.0f;
  float x = MasterStepX * (static_cast<float>(rex - 1 - DefMaxX / 2) + f);
  if (check != 0) x -= MasterStepX * 0.5f;
  return x;
}

float QuickShowProc::CaleLocPointY(int rey) const {
  return MasterStepY * (static_cast<float>(rey - 1 - DefMaxY / 2) + 0.7f);
}

float QuickShowProc::CaleLocPointZ(int rez) const { return MasterStepZ * static_cast<float>(1 - rez); }

// ------------------------------------------------------------ building

// Layer by layer from the base, each layer bottom row first.
void QuickShowProc::CreateCube() {
  if (DefMaxZ < 1) return;
  // Only this preview's camera draws its blocks: the nine miniatures never
  // show up in each other's views, wherever their focus points lie.
  const core::Camera* camera = gameObject().GetComponent<core::Camera>();
  const unsigned layer = camera ? camera->cullingMask : 1u;
  core::Engine& e = engine();
  const core::quat upright = core::EulerToQuat({0, 0, 0});
  // Rows, columns and layers beyond the grid hold nothing.
  const int lastX = std::min(DefMaxX, kGridX), lastZ = std::min(DefMaxZ, kGridZ);
  const int firstY = std::max(1, DefMaxY - (kGridY - 1));
  LocGrid built;  // 1 + the entry of every block built, by its cell in childCubeObjLoc
  int count = 0;
  [&] {
    for (int z = 0; z < lastZ; ++z)
      for (int rey = firstY; rey < DefMaxY; ++rey)
        for (int rex = 1; rex < lastX; ++rex) {
          const int row = DefMaxY - rey;
          const int mark = childCubeObjLoc.Get(rex, row, z, 0);
          if (mark != kTileMark && mark != kHalfStepMark) continue;
          const core::vec3 position =
              TarPos + core::vec3(CaleLocPointX(rex, z, mark == kHalfStepMark ? 1 : 0), CaleLocPointY(rey), CaleLocPointZ(z));
          core::GameObject* tile = e.Instantiate(kPreviewTileTemplate, position, upright);
          if (!tile) return;
          if (auto* renderer = tile->GetComponent<core::MeshRenderer>()) renderer->layer = layer;
          childCubeObj[static_cast<std::size_t>(count)] = tile;
          tile->SetParent(MjMast, true);
          ++count;
          built(rex, row, z) = count;
          if (count >= CardDefAmount || count >= kTileSlots) return;
        }
  }();
  HideEnclosedBlocks(built);
}

// The camera always looks down at 45 degrees, so a block with a block of its
// own kind (not shifted half a column against it) on all four sides and on
// top never shows. It stays built, but is not drawn: a page of the largest
// levels draws about a sixth fewer blocks.
void QuickShowProc::HideEnclosedBlocks(const LocGrid& built) {
  for (int z = 0; z < kGridZ; ++z)
    for (int row = 0; row < kGridY; ++row)
      for (int column = 0; column < kGridX; ++column) {
        const int entry = built(column, row, z) - 1;
        if (entry < 0) continue;
        const int mark = childCubeObjLoc(column, row, z);
        const auto same = [&](int dx, int dy, int dz) {
          return built.Get(column + dx, row + dy, z + dz, 0) > 0 && childCubeObjLoc(column + dx, row + dy, z + dz) == mark;
        };
        if (!(same(1, 0, 0) && same(-1, 0, 0) && same(0, 1, 0) && same(0, -1, 0) && same(0, 0, 1))) continue;
        if (auto* renderer = childCubeObj[static_cast<std::size_t>(entry)]->GetComponent<core::MeshRenderer>())
          renderer->enabled = false;
      }
}

}  // namespace tessera
