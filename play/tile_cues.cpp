#include "play/tile_cues.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "board/make_cube.h"
#include "board/tile_name.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/rendering.h"
#include "progress/view_settings.h"

namespace tessera {

void TileCues::OnStart() {
  board_ = gameObject().GetComponent<MakeCube>();
  dimBlocked = ReadDimBlocked(engine().prefs());
}

void TileCues::OnFrame() {
  if (engine().input().GetKeyDown(core::Key::D)) {
    dimBlocked = !dimBlocked;
    WriteDimBlocked(engine().prefs(), dimBlocked);
  }
  Shake();
  Dim();
}

// Free by the board's own test, with the selection as it stands: a tile held
// between two others lights up once its twin beside it is selected.
void TileCues::Dim() {
  if (!board_) return;
  const int maxX = std::min(MakeCube::DefMaxX, MakeCube::kGridX - 1);
  const int maxY = std::min(MakeCube::DefMaxY, MakeCube::kGridY - 1);
  const int maxZ = std::min(MakeCube::DefMaxZ, MakeCube::kGridZ - 1);
  for (int z = 0; z <= maxZ; ++z)
    for (int y = 0; y <= maxY; ++y)
      for (int x = 0; x <= maxX; ++x) {
        core::GameObject* tile = board_->TileAt(x, y, z);
        if (!tile || tile->destroyed()) continue;
        const bool dim = dimBlocked && !board_->CheckOneCanbeSelect(x, y, z, MakeCube::SeledCount);
        Tint(*tile, dim ? kDimmed : 1.0f);
      }
}

void TileCues::Tint(core::GameObject& tile, float scale) {
  const core::vec4 tint(scale, scale, scale, 1.0f);
  for (core::GameObject* part : tile.children())
    if (auto* renderer = part->GetComponent<core::MeshRenderer>(); renderer && renderer->tint != tint) renderer->tint = tint;
}

void TileCues::SeledObject(std::string_view str) {
  // Ignored for the lock, or not a tile: nothing to say.
  if (!board_ || MakeCube::BusyTime > 0 || str.empty() || str[0] != 'M') return;
  const std::optional<TileCell> cell = ReadTileCell(str);
  if (!cell || !engine().Find(str) || !board_->Occupied(cell->x, cell->y, cell->z)) return;
  // A tile the board took is free; one it turned away is not.
  if (board_->CheckOneCanbeSelect(cell->x, cell->y, cell->z, MakeCube::SeledCount)) return;
  StopShake();
  shakeTile_ = board_->childCubeObjIdx(cell->x, cell->y, cell->z);
  core::GameObject* tile = board_->TileByNumber(shakeTile_);
  if (!tile) {
    shakeTile_ = 0;
    return;
  }
  shakeTime_ = kShakeTime;
  shakeRest_ = tile->transform().localRotation();
}

// A quick wag about the tile's own facing axis, dying away, then back to rest.
void TileCues::Shake() {
  if (shakeTile_ <= 0) return;
  core::GameObject* tile = board_ ? board_->TileByNumber(shakeTile_) : nullptr;
  if (!tile || tile->destroyed()) {
    shakeTile_ = 0;
    return;
  }
  shakeTime_ -= engine().deltaTime();
  if (shakeTime_ <= 0) return StopShake();
  const float t = 1.0f - shakeTime_ / kShakeTime;
  const float angle = kShakeAngle * (1.0f - t) * std::sin(t * 4.0f * 2.0f * std::numbers::pi_v<float>);
  tile->transform().SetLocalRotation(shakeRest_ * core::AngleAxis(angle, core::kForward));
}

void TileCues::StopShake() {
  if (shakeTile_ > 0 && board_)
    if (core::GameObject* tile = board_->TileByNumber(shakeTile_); tile && !tile->destroyed())
      tile->transform().SetLocalRotation(shakeRest_);
  shakeTile_ = 0;
}

}  // namespace tessera
