/*
 * Turns a layout into a board of tile objects and drives what happens on it over time. A level
 * start reads the layout into cells, prepares the faces, creates the tiles and arms a short deal
 * timer; the deal itself comes later, from the frame step. That step counts down the timers set by
 * level starts, removals, hints and reshuffles and acts when one runs out. Shortly after a removal
 * it checks the board for free tiles and pairs, which can spread a column or arm another deal.
 */
#include "board/make_cube.h"

#include <algorithm>
#include <string>

#include "board/levels/layout_reader.h"
#include "board/levels/level_catalogue.h"
#include "board/tile_name.h"
#include "progress/selection_statics.h"
#include "progress/sound_names.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/statics.h"

namespace tessera {

int MakeCube::DefMaxX = 1;
int MakeCube::DefMaxY = 1;
int MakeCube::DefMaxZ = 0;
int MakeCube::CardDefAmount = 0;
bool MakeCube::FinalFlag = false;
int MakeCube::SeledCount = 0;
float MakeCube::BusyTime = 0;
float MakeCube::RepTime = 0;

// Repeats the initialisers above; change both together, or a reset board starts out differently
// from a fresh one.
void MakeCube::ResetStatics() {
  DefMaxX = 1;
  DefMaxY = 1;
  DefMaxZ = 0;
  CardDefAmount = 0;
  FinalFlag = false;
  SeledCount = 0;
  BusyTime = 0;
  RepTime = 0;
}

TESSERA_REGISTER_STATICS(MakeCube)

namespace {
const core::quat kTileRotation = core::EulerToQuat({0, 180, 0});
}

MakeCube::MakeCube() {
  for (int i = 0; i < 68; ++i) TabDefInit[static_cast<std::size_t>(i)] = i + 1;
  TabDefInit[68] = 0;
}

// ---------------------------------------------------------------- lifecycle

void MakeCube::OnStart() {
  childCubeObj.fill(nullptr);
  childCubeObjLoc.Fill(0);
  childCubeObjIdx.Fill(0);
  childCubeObjType.Fill(0);
  childCubeObjOrgPos.Fill(core::vec3(0.0f));
  childCubeObjDistance.Fill(0.0f);
  childCubeObjEnChk.Fill(0);
  childCubeObjTempB.Fill(0);
  childPreRemovedCubeIdx.fill(0);
  childPreRemovedCubeStep.fill(0);
  childPreRemovedCubeTime.fill(0);
  childPreRemovedCubeObjDistance.fill(0);
  childPreRemovedCubeObjNewPos.fill(core::vec3(0.0f));

  MjMast = engine().Find("MjMast");
  // Timers tested with > 0 are idle at 0 or below, so -1 means no finish is pending.
  FinalDelayTime = -1;
  FinalFlag = false;
  SeledCount = 0;
  SelStyle = SelectionStatics::SelStyle;
}

// ---------------------------------------------------------------- level start

void MakeCube::Start0(int rel) { StartLevel(rel, false); }
void MakeCube::Start1(int rel) { StartLevel(rel, true); }

// Reading the cells must come first: it sets CardDefAmount, which SetLevel0 takes, and the extents
// that tile creation and the PlayStatics copies use.
void MakeCube::StartLevel(int rel, bool challenge) {
  FinalFlag = false;
  if (challenge) CopyLevelBuffer1(rel);
  else CopyLevelBuffer0(rel);
  SetLevel0(CardDefAmount);
  engine().log().Write((challenge ? "LB = " : "LA = ") + std::to_string(CardDefAmount));
  PlayStatics::DefMaxX = DefMaxX;
  PlayStatics::DefMaxY = DefMaxY;
  PlayStatics::DefMaxZ = DefMaxZ;
  CreateCube();
  CreateMaskCube();
  // Nothing is dealt here; OnFrame calls ReDeal once this hundredth of a second has run out.
  RepTime = 0.01f;
  startDeal_.clear();
  undo_.clear();
  redo_.clear();
  historyCut_ = false;
  firstDealDue_ = true;
}

void MakeCube::CopyLevelBuffer0(int rel) { CopyLevelBuffer(levels::ClassicLayout(rel), 13); }
void MakeCube::CopyLevelBuffer1(int rel) { CopyLevelBuffer(levels::ChallengeLayout(rel), 15); }


void MakeCube::CopyLevelBuffer(std::string_view layout, int scratchLayers) {
  const LevelCells level = ReadLevelCells(layout, scratchLayers);
  DefMaxX = level.DefMaxX;
  DefMaxY = level.DefMaxY;
  DefMaxZ = level.DefMaxZ;
  childCubeObjLoc = level.childCubeObjLoc;
  CardDefAmount = level.CardDefAmount;
}

MakeCube::LevelCells MakeCube::ReadLevelCells(int mode, int rel) {
  return mode != 0 ? ReadLevelCells(levels::ChallengeLayout(rel), 15) : ReadLevelCells(levels::ClassicLayout(rel), 13);
}

MakeCube::LevelCells MakeCube::ReadLevelCells(std::string_view layout, int scratchLayers) {
  // Indexed [column, row from the top, layer]; cells beyond it are dropped.
  IntGrid scratch;
  LevelCells level;
  const levels::LayoutExtents extents =
      levels::ReadLayout(layout, [&](int column, int row, int layer, char mark) {
        if (IntGrid::Contains(column, row, layer) && layer < scratchLayers) scratch(column, row, layer) = mark;
      });
  // A layout beyond the grids keeps to them rather than letting the rules run
  // off their edges; every catalogue layout is far inside.
  level.DefMaxX = std::clamp(extents.DefMaxX, 1, kMaxDefMaxX);
  level.DefMaxY = std::clamp(extents.DefMaxY, 1, kMaxDefMaxY);
  level.DefMaxZ = std::clamp(extents.DefMaxZ, 0, kMaxDefMaxZ);

  int cells = 0;
  for (int z = 0; z < level.DefMaxZ; ++z)
    for (int y = 0; y < level.DefMaxY; ++y)
      for (int x = 0; x < level.DefMaxX; ++x) {
        // Layout rows count from the top, board rows from the bottom. With DefMaxY 9, y = 8 reads
        // row 1 and y = 1 reads row 8; y = 0 reads row 9, and the clamp to 19 keeps that index
        // inside a grid of 20.
        const int mark = scratch(x, level.DefMaxY - y, z);
        level.childCubeObjLoc(x, y, z) = mark;
        // The cells CreateCube turns into tiles.
        if ((mark == '#' || mark == '@') && x >= 1 && y >= 1) ++cells;
      }
  // Only the tiles that will be created count, or a layout cut to the grids
  // could never be cleared; inside the grids this is the layout's own count.
  level.CardDefAmount = std::min(cells, kMaxTiles);
  return level;
}

// Walks the same cells as CreateCube but without its stop at CardDefAmount.
int MakeCube::CountTileCells() const {
  int count = 0;
  for (int z = 0; z < DefMaxZ; ++z)
    for (int y = 1; y < DefMaxY; ++y)
      for (int x = 1; x < DefMaxX; ++x) {
        const int mark = childCubeObjLoc(x, y, z);
        if (mark == '#' || mark == '@') ++count;
      }
  return count;
}

void MakeCube::CreateCube() {
  // The bounds are inclusive because the rules look one cell past the occupied ones, and that
  // border must read as empty. The clamped extents leave room for it in the grid.
  for (int z = 0; z <= DefMaxZ; ++z)
    for (int y = 0; y <= DefMaxY; ++y)
      for (int x = 0; x <= DefMaxX; ++x) childCubeObjIdx(x, y, z) = -1;
  if (CardDefAmount <= 0) return;

  core::Engine& eng = engine();
  int n = 0;
  for (int z = 0; z < DefMaxZ; ++z)
    for (int y = 1; y < DefMaxY; ++y)
      for (int x = 1; x < DefMaxX; ++x) {
        const int mark = childCubeObjLoc(x, y, z);
        if (mark != '#' && mark != '@') continue;
        // Tiles are created 2 units up and 2 units towards the viewer from their resting place,
        // and childCubeObjOrgPos receives this raised point, not the cell's own.
        const core::vec3 position = CellPosition(x, y, z) + core::vec3(0.0f, 2.0f, -2.0f);
        core::GameObject* tile = eng.Instantiate("GemBox/GM_Base", position, kTileRotation);
        // Tile numbers start at 1 because entry 0 of childCubeObj is never a tile, while the face
        // sequence is read from 0: the first tile is number 1 with face TabDefBuf[0].
        const int number = n + 1;
        childCubeObj[static_cast<std::size_t>(number)] = tile;
        if (tile) {
          tile->SetName(TileName(n, x, y, z));
          tile->SetParent(MjMast, true);
        }
        childCubeObjOrgPos(x, y, z) = position;
        childCubeObjIdx(x, y, z) = number;
        childCubeObjType(x, y, z) = TabDefBuf[static_cast<std::size_t>(n)];
        ChangeCubeMaterial(number, TabDefBuf[static_cast<std::size_t>(n)]);
        // CardDefAmount is capped at the 499 usable slots, so this stop also keeps number inside
        // childCubeObj.
        if (++n >= CardDefAmount) return;
      }
}

// Both markers are created once per level and start hidden; ShowMaskCube0 later moves the first
// onto the picked tile and shows it.
void MakeCube::CreateMaskCube() {
  const core::vec3 corner(CaleLocPointX(0, 0, 0), CaleLocPointY(0), MasterStepZ);
  core::Engine& eng = engine();
  childCubeMask0 = eng.Instantiate("MjboxMask", corner, kTileRotation);
  if (childCubeMask0) {
    childCubeMask0->SetName("MJMask0");
    childCubeMask0->SetActive(false);
  }
  childCubeMask1 = eng.Instantiate("MjboxMask", corner, core::EulerToQuat({0, 0, 0}));
  if (childCubeMask1) {
    childCubeMask1->SetName("MJMask1");
    childCubeMask1->SetActive(false);
  }
}

// Centres columns 1 to DefMaxX - 1 on x = 0. With DefMaxX 9 the factor is rex - 4.5, so columns 1
// and 8 lie at -0.91 and 0.91; with DefMaxX 8 it is rex - 4, which puts column 4 at 0. A nonzero
// check shifts the result half a column, 0.13, towards -x.
float MakeCube::CaleLocPointX(int rex, int /*rez*/, int check) const {
  const float f = DefMaxX % 2 != 0 ? 0.5f : 1.0f;
  float x = MasterStepX * (static_cast<float>(rex - 1 - DefMaxX / 2) + f);
  if (check != 0) x -= MasterStepX * 0.5f;
  return x;
}

// The 0.8 leaves the rows slightly below centre: with DefMaxY 8 the factor is rey - 4.2, so middle
// row 4 lies at -0.056.
float MakeCube::CaleLocPointY(int rey) const {
  return MasterStepY * (static_cast<float>(rey - 1) + static_cast<float>(DefMaxY) * -0.5f + 0.8f);
}

// Layer 1 lies at z = 0, layer 0 at 0.115 and layer 2 at -0.115: higher layers come nearer the
// viewer.
float MakeCube::CaleLocPointZ(int rez) const { return -(MasterStepZ * static_cast<float>(rez - 1)); }

core::vec3 MakeCube::CellPosition(int x, int y, int z) const {
  return {CaleLocPointX(x, 0, HalfStep(x, y, z) ? 1 : 0), CaleLocPointY(y), CaleLocPointZ(z)};
}

// ---------------------------------------------------------------- frame step

void MakeCube::OnFrame() {
  const float dt = engine().deltaTime();

  PreRemovedCubeProc();

  if (FinalDelayTime > 0) {
    // RemovePair arms this with the last pair, so FinalFlag rises half a second after the board
    // empties.
    FinalDelayTime -= dt;
    if (FinalDelayTime <= 0) FinalFlag = true;
  }

  if (ShowHintTime > 0) {
    ShowHintTime -= dt;
    // Also at exactly 0: a hint whose time lands on 0 would otherwise stay on show.
    if (ShowHintTime <= 0) DestroyHintMarkers();
  }

  // Counts on from exactly 0 and comes to rest just below it; picks are refused only while the
  // value is above 0.
  if (BusyTime >= 0) BusyTime -= dt;

  if (RepTime > 0) {
    RepTime -= dt;
    if (RepTime <= 0) ReDeal();
  }

  // Runs after the deal timer's step, so a RepTime set by the check starts counting in the next
  // frame.
  if (MaskCanbeSelectTime > 0) {
    MaskCanbeSelectTime -= dt;
    if (MaskCanbeSelectTime <= 0) CheckAfterRemoval();
  }

  MoveRandom();
  ReturnTilesProc();
  RunNoMatch();
}

// Returns 0 while something moves and needs a step every frame, otherwise the shortest running
// timer: a hint with 3 seconds left and a deal due in 1.5 give 1.5. A new timer in OnFrame has to
// be added here too.
float MakeCube::NextChangeIn() const {
  if (MoveTime > 0 || !returning_.empty()) return 0;
  for (int slot = 0; slot < kUsedRemovalSlots; ++slot) {
    const auto s = static_cast<std::size_t>(slot);
    // The same test by which PreRemovedCubeProc decides that a slot still has work.
    if (childPreRemovedCubeIdx[s] >= 1 && childPreRemovedCubeTime[s] > 0) return 0;
  }
  float next = kNoTimedChange;
  for (const float countdown : {FinalDelayTime, ShowHintTime, RepTime, MaskCanbeSelectTime})
    if (countdown > 0) next = std::min(next, countdown);
  if (BusyTime >= 0) next = std::min(next, BusyTime);
  if (noMatchMark_) next = std::min(next, std::max(noMatchTime_, 0.0f));
  return next;
}

// What is left after a removal: a lone free tile gets its column spread, a
// board without a removable pair is re-dealt a moment later.
void MakeCube::CheckAfterRemoval() {
  if (MaskCanbeSelect() == 1) {
    CaleZAmount();
    // Removed tiles still on their way out share this speed: they cover their distance times
    // MoveSpeed per second, so at 3 they arrive in a third of a second.
    MoveSpeed = 3;
    MoveTime = 1.25f;
    BusyTime = 0.5f;
    CutHistory();
    // The spread tiles can leave the board without a removable pair, and no
    // removal would ever come to notice it: count again and re-deal if so.
    MaskCanbeSelect();
  }
  if (CheckAllEnPair() == 0) ScheduleAutomaticReshuffle();
}

void MakeCube::ScheduleAutomaticReshuffle() {
  // Cuts a hint on show short, so its markers are gone well before the tiles are dealt anew.
  if (ShowHintTime > 0.1f) ShowHintTime = 0.1f;
  RepTime = 1.5f;
  // Outlasts the 1.5 seconds of RepTime, so input stays locked across the moment of the deal.
  BusyTime = 2;
  ++automaticReshuffles_;
  engine().audio().Play(sounds::kReshuffle);
}

}  // namespace tessera
