// Deals (the tiles change cells, each keeping its face), the re-deal that
// repeats them until a pair exists, the spread of a lone column, and the
// motion that carries tile objects to their cells.

#include <utility>

#include "board/make_cube.h"
#include "board/tile_name.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "progress/sound_names.h"

namespace tessera {

namespace {
constexpr int kDealSwaps = 300;

// The occupied cells in walk order, with the tile number and face of each.
struct DealLists {
  std::array<TileCell, MakeCube::kTileSlots> cells;
  std::array<int, MakeCube::kTileSlots> numbers;
  std::array<int, MakeCube::kTileSlots> faces;
  int count = 0;
};

void Collect(const MakeCube& board, DealLists& lists) {
  lists.count = 0;
  for (int z = 0; z < MakeCube::DefMaxZ && z < MakeCube::kGridZ; ++z)
    for (int y = 0; y < MakeCube::DefMaxY && y < MakeCube::kGridY; ++y)
      for (int x = 0; x < MakeCube::DefMaxX && x < MakeCube::kGridX; ++x) {
        const int number = board.childCubeObjIdx(x, y, z);
        if (number < 1 || lists.count == MakeCube::kTileSlots) continue;
        const auto k = static_cast<std::size_t>(lists.count++);
        lists.cells[k] = {x, y, z};
        lists.numbers[k] = number;
        lists.faces[k] = board.childCubeObjType(x, y, z);
      }
}

void ShuffleAndWriteBack(MakeCube& board, core::Random& random, DealLists& lists) {
  if (lists.count > 0)
    for (int i = 0; i < kDealSwaps; ++i) {
      const auto c = static_cast<std::size_t>(random.Range(0, lists.count));
      const auto d = static_cast<std::size_t>(random.Range(0, lists.count));
      std::swap(lists.numbers[c], lists.numbers[d]);
      std::swap(lists.faces[c], lists.faces[d]);
    }
  for (int k = 0; k < lists.count; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const TileCell cell = lists.cells[i];
    board.childCubeObjIdx(cell.x, cell.y, cell.z) = lists.numbers[i];
    board.childCubeObjType(cell.x, cell.y, cell.z) = lists.faces[i];
  }
}

const std::array<std::pair<int, int>, 19> kSpreadOffsets = {{
    {0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}, {1, 1},
    {-1, 1}, {1, -1}, {-1, -1}, {2, 2}, {-2, 2}, {2, -2}, {-2, -2}, {3, 0}, {-3, 0},
}};
}  // namespace

// Every tile starts a straight move from where it is to its (new) cell.
void MakeCube::SetUpDealMoves() {
  for (int z = 0; z < DefMaxZ && z < kGridZ; ++z)
    for (int y = 0; y < DefMaxY && y < kGridY; ++y)
      for (int x = 0; x < DefMaxX && x < kGridX; ++x) {
        const int number = childCubeObjIdx(x, y, z);
        if (number < 1) continue;
        core::GameObject* tile = TileAt(x, y, z);
        if (!tile) continue;
        const core::vec3 from = tile->transform().position();
        childCubeObjOrgPos(x, y, z) = from;
        childCubeObjDistance(x, y, z) = glm::distance(from, CellPosition(x, y, z));
        tile->SetName(TileName(number, x, y, z));
      }
}

void MakeCube::RandomStartup() {
  DealLists lists;
  Collect(*this, lists);
  ShuffleAndWriteBack(*this, engine().random(), lists);
  SetUpDealMoves();
  MoveSpeed = 1.5f;
  MoveTime = 2;
}

int MakeCube::RunDealAttempts(int attempts, bool stopAtPair) {
  // Nothing moves between attempts, and each one shuffles what the last left,
  // so the cells are collected once and the moves set up after the last one.
  DealLists lists;
  Collect(*this, lists);
  core::Random& random = engine().random();
  core::Log& log = engine().log();
  int pairs = 0;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    ShuffleAndWriteBack(*this, random, lists);
    const int freeTiles = MaskCanbeSelect();
    log.Write("MaskCanbeSelect  " + std::to_string(attempt) + " " + std::to_string(freeTiles));
    pairs = CheckAllEnPair();
    if (pairs >= 1 && stopAtPair) break;
  }
  SetUpDealMoves();
  MoveSpeed = 1.5f;
  MoveTime = 2;
  return pairs;
}

void MakeCube::ReDeal() {
  // A tile picked just before the re-deal would stay selected on a cell that
  // now holds another tile.
  DropSelection();
  engine().audio().Play(sounds::kDeal);
  // Every attempt can miss on a board with few free tiles; then the board is
  // looked at again as after a removal (spread or another re-deal), since no
  // removal can come to do it.
  if (RunDealAttempts(kDealAttempts, true) == 0 && AnyTileOnBoard()) MaskCanbeSelectTime = 0.01f;
  // The level's first deal is where a restart begins; every later one ends the undo history.
  if (firstDealDue_) {
    firstDealDue_ = false;
    startDeal_.clear();
    for (int z = 0; z < DefMaxZ && z < kGridZ; ++z)
      for (int y = 0; y < DefMaxY && y < kGridY; ++y)
        for (int x = 0; x < DefMaxX && x < kGridX; ++x)
          if (Occupied(x, y, z)) startDeal_.push_back(TileRecord({x, y, z}));
    ++changes_;
  } else {
    CutHistory();
  }
}

bool MakeCube::AnyTileOnBoard() const {
  for (int z = 0; z < DefMaxZ && z < kGridZ; ++z)
    for (int y = 0; y < DefMaxY && y < kGridY; ++y)
      for (int x = 0; x < DefMaxX && x < kGridX; ++x)
        if (childCubeObjIdx(x, y, z) >= 1) return true;
  return false;
}

int MakeCube::CaleZAmount() {
  const int column = SelectOneOnlyX, row = SelectOneOnlyY;
  for (int z = 0; z < DefMaxZ && z < kGridZ; ++z) {
    if (!Occupied(column, row, z)) continue;
    for (const auto& [dx, dy] : kSpreadOffsets) {
      const int nx = column + dx, ny = row + dy;
      if (nx < 1 || nx > DefMaxX - 1 || ny < 1 || ny > DefMaxY - 1 || !IntGrid::Contains(nx, ny, 0)) continue;
      if (Occupied(nx, ny, 0)) continue;
      childCubeObjIdx(nx, ny, 0) = childCubeObjIdx(column, row, z);
      childCubeObjType(nx, ny, 0) = childCubeObjType(column, row, z);
      childCubeObjIdx(column, row, z) = -1;
      childCubeObjType(column, row, z) = -1;
      const core::GameObject* tile = TileAt(nx, ny, 0);
      const core::vec3 from = tile ? tile->transform().position() : childCubeObjOrgPos(column, row, z);
      childCubeObjOrgPos(nx, ny, 0) = from;
      // The length is measured to the plain position of the base cell.
      childCubeObjDistance(nx, ny, 0) =
          glm::distance(from, core::vec3(CaleLocPointX(nx, 0, 0), CaleLocPointY(ny), CaleLocPointZ(0)));
      break;
    }
  }
  return 1;
}

void MakeCube::SettleTile(core::GameObject& tile, int x, int y, int z, core::vec3 target) {
  childCubeObjOrgPos(x, y, z) = target;
  tile.SetName(TileName(childCubeObjIdx(x, y, z), x, y, z));
}

void MakeCube::MoveRandom() {
  tilesLanding_ = false;
  if (MoveTime <= 0) return;
  const float dt = engine().deltaTime();
  MoveTime -= dt;
  for (int z = 0; z < DefMaxZ && z < kGridZ; ++z)
    for (int y = 0; y < DefMaxY && y < kGridY; ++y)
      for (int x = 0; x < DefMaxX && x < kGridX; ++x) {
        core::GameObject* tile = TileAt(x, y, z);
        if (!tile) continue;
        const core::vec3 target = CellPosition(x, y, z);
        core::Transform& t = tile->transform();
        const core::vec3 at = t.position();
        if (core::Approximately(at, target)) {
          SettleTile(*tile, x, y, z, target);
          continue;
        }
        t.SetPosition(core::MoveTowards(at, target, childCubeObjDistance(x, y, z) * MoveSpeed * dt));
        if (MoveTime <= 0) {
          t.SetPosition(target);
          SettleTile(*tile, x, y, z, target);
        } else if (!core::Approximately(t.position(), target)) {
          tilesLanding_ = true;
        }
      }
}

}  // namespace tessera
