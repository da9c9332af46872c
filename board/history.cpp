// Undo and redo of removed pairs, and the level in play as a saved game: what
// the board keeps of it and how a saved one is put back.

#include <algorithm>

#include "board/make_cube.h"
#include "board/tile_name.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "progress/selection_statics.h"

namespace tessera {

namespace {
const core::quat kTileRotation = core::EulerToQuat({0, 180, 0});
// The way back takes as long as the way out: sideways in, then down.
constexpr float kReturnSlide = 0.5f;
constexpr float kReturnDrop = 0.3f;
constexpr float kReturnFlight = kReturnSlide + kReturnDrop;
// How far the exit took the tile: four layer steps up, then sideways.
constexpr float kExitSideways = 1.8f;
}  // namespace

// ---------------------------------------------------------------- undo and redo

SavedTile MakeCube::TileRecord(TileCell cell) const {
  return {cell.x, cell.y, cell.z, childCubeObjIdx.Get(cell.x, cell.y, cell.z, -1),
          childCubeObjType.Get(cell.x, cell.y, cell.z, 0)};
}

void MakeCube::CutHistory() {
  undo_.clear();
  redo_.clear();
  historyCut_ = true;
  ++changes_;
}

bool MakeCube::TilesMoving() const {
  const bool leaving = std::any_of(childPreRemovedCubeIdx.begin(), childPreRemovedCubeIdx.begin() + kUsedRemovalSlots,
                                   [](int number) { return number > 0; });
  return leaving || tilesLanding_ || !returning_.empty() || BusyTime > 0 || RepTime > 0 || MaskCanbeSelectTime > 0;
}

MakeCube::HistoryAnswer MakeCube::Undo() {
  if (Cleared()) return HistoryAnswer::Cleared;
  if (TilesMoving()) return HistoryAnswer::Moving;
  if (undo_.empty()) return historyCut_ ? HistoryAnswer::StopsAtDeal : HistoryAnswer::Nothing;
  const SavedPair pair = undo_.back();
  undo_.pop_back();
  redo_.push_back(pair);

  ReturnTile(pair.first);
  ReturnTile(pair.second);
  PlayStatics::CardAmount += 2;
  DropSelection();
  // The hint on show may point at a pair that the board no longer has.
  DestroyHintMarkers();
  ShowHintTime = 0;
  MaskCanbeSelect();
  CheckAllEnPair();
  // The flight is short; what the player sees is where the tiles will lie.
  BusyTime = std::max(BusyTime, kReturnFlight);
  ++changes_;
  return HistoryAnswer::Done;
}

MakeCube::HistoryAnswer MakeCube::Redo() {
  if (Cleared()) return HistoryAnswer::Cleared;
  if (TilesMoving()) return HistoryAnswer::Moving;
  if (redo_.empty()) return HistoryAnswer::Nothing;
  const SavedPair pair = redo_.back();
  const TileCell first{pair.first.x, pair.first.y, pair.first.z}, second{pair.second.x, pair.second.y, pair.second.z};
  if (TileRecord(first) != pair.first || TileRecord(second) != pair.second) {
    // Only a deal changes cells, and a deal ends the history; kept for safety.
    redo_.clear();
    return HistoryAnswer::Nothing;
  }
  redo_.pop_back();
  undo_.push_back(pair);
  if (ShowHintTime > 0.3f) ShowHintTime = 0.3f;
  RemovePair(first, second);
  return HistoryAnswer::Done;
}

// A fresh tile object where the exit left it, flying back to its cell.
void MakeCube::ReturnTile(const SavedTile& tile) {
  const TileCell cell{tile.x, tile.y, tile.z};
  childCubeObjIdx(cell.x, cell.y, cell.z) = tile.number;
  childCubeObjType(cell.x, cell.y, cell.z) = tile.face;
  const core::vec3 to = CellPosition(cell.x, cell.y, cell.z);
  const core::vec3 over = to - core::vec3(0.0f, 0.0f, 4 * MasterStepZ);
  const core::vec3 from = over + core::vec3(to.x >= 0 ? kExitSideways : -kExitSideways, 0.0f, 0.0f);

  const auto slot = static_cast<std::size_t>(tile.number);
  if (childCubeObj[slot]) engine().Destroy(childCubeObj[slot]);
  core::GameObject* object = engine().Instantiate("GemBox/GM_Base", from, kTileRotation);
  childCubeObj[slot] = object;
  if (object) {
    object->SetName(TileName(tile.number, cell.x, cell.y, cell.z));
    object->SetParent(MjMast, true);
  }
  ChangeCubeMaterial(tile.number, tile.face);
  childCubeObjOrgPos(cell.x, cell.y, cell.z) = to;
  returning_.push_back({tile.number, from, over, to, 0});
}

void MakeCube::ReturnTilesProc() {
  if (returning_.empty()) return;
  const float dt = engine().deltaTime();
  for (ReturnFlight& flight : returning_) {
    flight.time += dt;
    core::GameObject* tile = TileByNumber(flight.number);
    if (!tile) continue;
    core::vec3 at = flight.to;
    if (flight.time < kReturnSlide) at = glm::mix(flight.from, flight.over, flight.time / kReturnSlide);
    else if (flight.time < kReturnFlight) at = glm::mix(flight.over, flight.to, (flight.time - kReturnSlide) / kReturnDrop);
    tile->transform().SetPosition(at);
  }
  std::erase_if(returning_, [](const ReturnFlight& flight) { return flight.time >= kReturnFlight; });
}

// ---------------------------------------------------------------- saved games

void MakeCube::CaptureGame(SavedGame& game) const {
  game.startDeal = startDeal_;
  game.tiles.clear();
  for (int z = 0; z < DefMaxZ && z < kGridZ; ++z)
    for (int y = 0; y < DefMaxY && y < kGridY; ++y)
      for (int x = 0; x < DefMaxX && x < kGridX; ++x)
        if (Occupied(x, y, z)) game.tiles.push_back(TileRecord({x, y, z}));
  game.undo = undo_;
  game.redo = redo_;
  game.historyCut = historyCut_;
  game.dealPending = RepTime > 0;
}

std::string MakeCube::SavedGameMisfit(const SavedGame& game) {
  const int levels = game.mode == 0 ? SelectionStatics::DefMaxLevelA : SelectionStatics::DefMaxLevelB;
  if (game.mode < 0 || game.mode > 1) return "mode " + std::to_string(game.mode) + " is neither classic nor challenge";
  if (game.level < 0 || game.level >= levels)
    return "level " + std::to_string(game.level) + " is beyond the " + std::to_string(levels) + " levels of its mode";
  const LevelCells level = ReadLevelCells(game.mode, game.level);
  const int tiles = level.CardDefAmount;
  const std::string where = (game.mode == 0 ? "classic level " : "challenge level ") + std::to_string(game.level);
  if (static_cast<int>(game.startDeal.size()) != tiles)
    return where + " has " + std::to_string(tiles) + " tiles, the saved deal " + std::to_string(game.startDeal.size());

  auto inside = [&](const SavedTile& t) {
    return t.x >= 1 && t.x < level.DefMaxX && t.y >= 1 && t.y < level.DefMaxY && t.z >= 0 && t.z < level.DefMaxZ &&
           IntGrid::Contains(t.x, t.y, t.z);
  };
  // The face of every tile number as first dealt; faces stay with their tiles.
  std::vector<int> faceOf(static_cast<std::size_t>(tiles) + 1, 0);
  IntGrid used;
  for (const SavedTile& t : game.startDeal) {
    const int mark = inside(t) ? level.childCubeObjLoc(t.x, t.y, t.z) : 0;
    if (mark != '#' && mark != '@') return "a dealt tile lies on no cell of " + where;
    if (used(t.x, t.y, t.z)++ != 0) return "two dealt tiles share a cell";
    if (t.number < 1 || t.number > tiles || faceOf[static_cast<std::size_t>(t.number)] != 0)
      return "the dealt tile numbers are not 1 to " + std::to_string(tiles) + " once each";
    if (t.face < 1 || t.face > 34) return "a dealt face " + std::to_string(t.face) + " is outside 1 to 34";
    faceOf[static_cast<std::size_t>(t.number)] = t.face;
  }
  // A tile is on the board, removed in the history, or removed before it: once.
  std::vector<char> seen(static_cast<std::size_t>(tiles) + 1, 0);
  IntGrid occupied;
  auto known = [&](const SavedTile& t) {
    return t.number >= 1 && t.number <= tiles && faceOf[static_cast<std::size_t>(t.number)] == t.face && inside(t);
  };
  for (const SavedTile& t : game.tiles) {
    if (!known(t)) return "a tile on the board is not one of the deal, or lies outside " + where;
    if (seen[static_cast<std::size_t>(t.number)]++ != 0 || occupied(t.x, t.y, t.z)++ != 0)
      return "a tile or a cell is on the board twice";
  }
  for (const SavedPair& p : game.undo)
    for (const SavedTile& t : {p.first, p.second}) {
      if (!known(t) || p.first.face != p.second.face) return "a removed pair is not a pair of the deal";
      if (seen[static_cast<std::size_t>(t.number)]++ != 0 || occupied(t.x, t.y, t.z)++ != 0)
        return "a removed tile is also on the board, or its cell is taken";
    }
  for (const SavedPair& p : game.redo)
    for (const SavedTile& t : {p.first, p.second}) {
      const bool onBoard = std::find(game.tiles.begin(), game.tiles.end(), t) != game.tiles.end();
      if (!onBoard || p.first.face != p.second.face) return "a pair to redo is not on the board";
    }
  return "";
}

void MakeCube::RestoreGame(const SavedGame& game) {
  // Faces follow the tile numbers of the saved deal, not this run's.
  for (const SavedTile& t : game.startDeal) {
    TabDefBuf[static_cast<std::size_t>(t.number - 1)] = t.face;
    ChangeCubeMaterial(t.number, t.face);
  }
  for (int z = 0; z <= DefMaxZ; ++z)
    for (int y = 0; y <= DefMaxY; ++y)
      for (int x = 0; x <= DefMaxX; ++x)
        if (IntGrid::Contains(x, y, z)) {
          childCubeObjIdx(x, y, z) = -1;
          const int mark = childCubeObjLoc(x, y, z);
          childCubeObjType(x, y, z) = mark == '#' || mark == '@' ? -1 : 0;
        }
  std::vector<char> onBoard(kTileSlots, 0);
  for (const SavedTile& t : game.tiles) {
    childCubeObjIdx(t.x, t.y, t.z) = t.number;
    childCubeObjType(t.x, t.y, t.z) = t.face;
    onBoard[static_cast<std::size_t>(t.number)] = 1;
  }
  for (int number = 1; number <= CardDefAmount; ++number)
    if (!onBoard[static_cast<std::size_t>(number)] && childCubeObj[static_cast<std::size_t>(number)]) {
      engine().Destroy(childCubeObj[static_cast<std::size_t>(number)]);
      childCubeObj[static_cast<std::size_t>(number)] = nullptr;
    }
  // The tiles fly from where they were made to their cells, as in a deal.
  SetUpDealMoves();
  MoveSpeed = 1.5f;
  MoveTime = 2;

  startDeal_ = game.startDeal;
  firstDealDue_ = false;
  undo_ = game.undo;
  redo_ = game.redo;
  historyCut_ = game.historyCut;
  PlayStatics::CardAmount = static_cast<int>(game.tiles.size());
  DropSelection();
  RepTime = 0;
  MaskCanbeSelect();
  const int pairs = CheckAllEnPair();
  if (game.tiles.empty()) {
    // Saved in the moment between the last pair and the finish: it finishes now.
    PlayStatics::enPairAmounmt = 0;
    BusyTime = 2;
    FinalDelayTime = 0.5f;
  } else if (game.dealPending) {
    RepTime = 0.5f;
    BusyTime = 1.2f;
  } else if (pairs == 0) {
    // Looked at again as after a removal: a spread or a re-deal.
    MaskCanbeSelectTime = 0.01f;
  }
  ++changes_;
}

}  // namespace tessera
