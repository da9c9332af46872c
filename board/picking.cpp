// Picks by object name, matching pairs, the selection marker, the pick effect
// and the two-phase exit animation of removed tiles.

#include "board/board_resources.h"
#include "board/make_cube.h"
#include "board/tile_name.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "progress/sound_names.h"

namespace tessera {

bool MakeCube::GetTouchedIndexXY(std::string_view str) {
  const std::optional<TileCell> cell = ReadTileCell(str);
  if (!cell) return false;
  TouchLocXR = cell->x;
  TouchLocYR = cell->y;
  TouchLocZR = cell->z;
  return true;
}

void MakeCube::SeledObject(std::string_view str) {
  // A name whose object is gone (or never was) cannot be a tile on the board.
  // While tiles fly to their cells what is seen is not yet where they lie: an
  // automatic reshuffle's lock runs out before its tiles land.
  if (BusyTime > 0 || tilesLanding_ || str.empty() || str[0] != 'M') return;
  core::GameObject* picked = engine().Find(str);
  if (!picked) return;
  const core::vec3 position = picked->transform().position();
  if (!GetTouchedIndexXY(str)) return;
  // Only a cell that holds a tile can be picked; an empty cell could pass the
  // free test and would then "match" tile number -1.
  if (!Occupied(TouchLocXR, TouchLocYR, TouchLocZR)) return;
  if (!CheckOneCanbeSelect(TouchLocXR, TouchLocYR, TouchLocZR, SeledCount)) return;

  if (ShowHintTime > 0.3f) ShowHintTime = 0.3f;

  if (SeledCount == 1) {
    if (str == SeledName0) return;
    // Another name for the selected cell is still the selected tile.
    if (TouchLocXR == TouchLocX0 && TouchLocYR == TouchLocY0 && TouchLocZR == TouchLocZ0) return;
    TouchLocX1 = TouchLocXR;
    TouchLocY1 = TouchLocYR;
    TouchLocZ1 = TouchLocZR;
    if (childCubeObjType.Get(TouchLocX0, TouchLocY0, TouchLocZ0, 0) ==
        childCubeObjType(TouchLocX1, TouchLocY1, TouchLocZ1)) {
      CreateExp(position);
      engine().audio().Play(sounds::kMatch);
      SeledCount += 1;
      const TileCell first{TouchLocX0, TouchLocY0, TouchLocZ0}, second{TouchLocX1, TouchLocY1, TouchLocZ1};
      undo_.push_back({TileRecord(first), TileRecord(second)});
      redo_.clear();
      RemovePair(first, second);
      return;
    }
    // Another face: the selection moves on as ever, and the tile it leaves says why.
    if (const core::GameObject* left = TileAt(TouchLocX0, TouchLocY0, TouchLocZ0))
      ShowNoMatch(left->transform().position());
  }

  // Still selected here, a tile with another face takes the selection over.
  engine().audio().Play(SeledCount == 1 ? sounds::kMismatch : sounds::kPick);
  CreateExp(position);
  TouchLocX0 = TouchLocXR;
  TouchLocY0 = TouchLocYR;
  TouchLocZ0 = TouchLocZR;
  SeledName0 = std::string(str);
  SeledCount = 1;
  ShowMaskCube0(position);
  HideMaskCube1(0);
}

void MakeCube::RemovePair(TileCell first, TileCell second) {
  PlayStatics::CardAmount -= 2;
  StartupRemovedCube(childCubeObjIdx.Get(first.x, first.y, first.z, -1));
  StartupRemovedCube(childCubeObjIdx(second.x, second.y, second.z));
  for (const TileCell cell : {first, second})
    if (IntGrid::Contains(cell.x, cell.y, cell.z)) {
      childCubeObjIdx(cell.x, cell.y, cell.z) = -1;
      childCubeObjType(cell.x, cell.y, cell.z) = -1;
    }
  DropSelection();
  if (PlayStatics::CardAmount != 0) {
    MaskCanbeSelectTime = 0.01f;
  } else {
    PlayStatics::enPairAmounmt = 0;
    BusyTime = 2;
    FinalDelayTime = 0.5f;
  }
  ++changes_;
}

void MakeCube::ShowNoMatch(core::vec3 at) {
  if (noMatchMark_) engine().Destroy(noMatchMark_);
  noMatchMark_ = engine().Instantiate(kNoMatchTemplate, at + core::vec3(0.0f, 0.0f, 0.075f), core::EulerToQuat({0, 180, 0}));
  noMatchTime_ = kNoMatchTime;
}

void MakeCube::RunNoMatch() {
  if (!noMatchMark_) return;
  noMatchTime_ -= engine().deltaTime();
  if (noMatchTime_ > 0) return;
  engine().Destroy(noMatchMark_);
  noMatchMark_ = nullptr;
}

void MakeCube::ShowMaskCube0(core::vec3 pos) {
  if (!childCubeMask0) return;
  childCubeMask0->transform().SetPosition(pos + core::vec3(0.0f, 0.0f, 0.075f));
  childCubeMask0->SetActive(true);
}

void MakeCube::HideMaskCube0(int /*rei*/) {
  if (childCubeMask0) childCubeMask0->SetActive(false);
}

void MakeCube::HideMaskCube1(int /*rei*/) {
  if (childCubeMask1) childCubeMask1->SetActive(false);
}

void MakeCube::CreateExp(core::vec3 pos) {
  if (SeledExp) engine().Destroy(SeledExp);
  SeledExp = engine().Instantiate("Playing/MyShockwave", pos + core::vec3(0.0f, 0.0f, -0.25f * MasterStepZ),
                                  core::EulerToQuat({0, 0, 0}));
}

void MakeCube::StartupRemovedCube(int rei) {
  core::GameObject* tile = TileByNumber(rei);
  if (!tile) return;

  int slot = 0;
  while (slot < kUsedRemovalSlots && childPreRemovedCubeIdx[static_cast<std::size_t>(slot)] > 0) ++slot;
  if (slot == kUsedRemovalSlots) {
    engine().Destroy(tile);
    childCubeObj[static_cast<std::size_t>(rei)] = nullptr;
    return;
  }
  const auto s = static_cast<std::size_t>(slot);
  childPreRemovedCubeIdx[s] = rei;
  tile->SetName(DeadedName(rei));
  // Lift four layer steps off the stack, towards the viewer.
  const core::vec3 from = tile->transform().position();
  childPreRemovedCubeObjNewPos[s] = from - core::vec3(0.0f, 0.0f, 4 * MasterStepZ);
  childPreRemovedCubeObjDistance[s] = glm::distance(from, childPreRemovedCubeObjNewPos[s]);
  childPreRemovedCubeTime[s] = engine().random().Range(0.0f, 0.25f) + 0.2f;
  childPreRemovedCubeStep[s] = 0;
}

void MakeCube::StartupRemovedCube2(int count) {
  if (count < 0 || count >= kRemovalSlots) return;
  const auto s = static_cast<std::size_t>(count);
  core::GameObject* tile = TileByNumber(childPreRemovedCubeIdx[s]);
  if (!tile) return;
  // Slide off sideways, away from the middle of the board.
  const core::vec3 from = tile->transform().position();
  childPreRemovedCubeObjNewPos[s] = from + core::vec3(from.x >= 0 ? 1.8f : -1.8f, 0.0f, 0.0f);
  childPreRemovedCubeObjDistance[s] = glm::distance(from, childPreRemovedCubeObjNewPos[s]);
  childPreRemovedCubeTime[s] = 0.5f;
  childPreRemovedCubeStep[s] = 1;
}

void MakeCube::PreRemovedCubeProc() {
  const float dt = engine().deltaTime();
  for (int slot = 0; slot < kUsedRemovalSlots; ++slot) {
    const auto s = static_cast<std::size_t>(slot);
    const int number = childPreRemovedCubeIdx[s];
    if (number < 1 || childPreRemovedCubeTime[s] <= 0) continue;
    core::GameObject* tile = TileByNumber(number);
    if (!tile) {
      childPreRemovedCubeIdx[s] = -1;
      continue;
    }
    childPreRemovedCubeTime[s] -= dt;
    core::Transform& t = tile->transform();
    t.SetPosition(core::MoveTowards(t.position(), childPreRemovedCubeObjNewPos[s],
                                    childPreRemovedCubeObjDistance[s] * MoveSpeed * dt));
    if (childPreRemovedCubeTime[s] > 0) continue;
    if (childPreRemovedCubeStep[s] == 1) {
      engine().Destroy(tile);
      childCubeObj[static_cast<std::size_t>(number)] = nullptr;
      childPreRemovedCubeIdx[s] = -1;
    } else {
      StartupRemovedCube2(slot);
    }
  }
}

}  // namespace tessera
