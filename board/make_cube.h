#pragma once
// MakeCube: the board controller on the object "Scripts". It reads a level into
// its grids, creates the tile objects, decides which tiles are free, takes
// matching pairs off the board, deals, spreads lone columns, shows hints and
// reshuffles. Everything arrives by message name or through its frame step.
//
// Its methods are split by role over several files:
//   make_cube.cpp   lifecycle, level start, grids, tile and marker creation, frame step
//   tile_faces.cpp  dealing the face sequence and drawing faces in a theme
//   board_rules.cpp the free test, free scan and pair count (fast and plain walk)
//   picking.cpp     picks, matches and the exit animations
//   deals.cpp       deals, the re-deal, the column spread and tile motion
//   hints.cpp       hints and requested reshuffles
//   history.cpp     undo and redo of removed pairs, keeping and restoring a level in play

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_grid.h"
#include "board/play_statics.h"
#include "board/tile_name.h"
#include "board/theme_materials.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/message.h"
#include "progress/saved_game.h"

namespace core {
class GameObject;
}

namespace tessera {

class MakeCube : public core::Component {
 public:
  // --- sizes of the grids and arrays
  static constexpr int kGridX = 20, kGridY = 20, kGridZ = 15;
  static constexpr int kFlagZ = 10;           // the flag grids bound a level to 10 layers
  static constexpr int kTileSlots = 500;      // entries of childCubeObj; entry 0 is never a tile
  static constexpr int kRemovalSlots = 15;    // removal arrays; only the first 10 are used
  static constexpr int kUsedRemovalSlots = 10;
  static constexpr int kDealAttempts = 120;
  // Largest extents a layout may give the grids: the rules read one column, one
  // row and one layer beyond the occupied cells.
  static constexpr int kMaxDefMaxX = kGridX - 1, kMaxDefMaxY = kGridY - 1, kMaxDefMaxZ = kFlagZ;
  static constexpr int kMaxTiles = kTileSlots - 1;

  using IntGrid = Grid3<int, kGridX, kGridY, kGridZ>;
  using FloatGrid = Grid3<float, kGridX, kGridY, kGridZ>;
  using PointGrid = Grid3<core::vec3, kGridX, kGridY, kGridZ>;
  using FlagGrid = Grid3<int, kGridX, kGridY, kFlagZ>;

  MakeCube();

  TESSERA_MESSAGES(MakeCube,
                   TESSERA_ON(MakeCube, Start0),
                   TESSERA_ON(MakeCube, Start1),
                   TESSERA_ON(MakeCube, SeledObject),
                   TESSERA_ON(MakeCube, SetHint),
                   TESSERA_ON(MakeCube, SetReshuffle))

  void OnStart() override;
  void OnFrame() override;
  // At once while tiles move; else its next timer (hint, re-deal, input lock, finish).
  float NextChangeIn() const override;

  // --- statics shared with the game screen
  static int DefMaxX, DefMaxY, DefMaxZ, CardDefAmount;
  static bool FinalFlag;   // the level is cleared
  static int SeledCount;   // selected tiles: 0 or 1 between picks
  static float BusyTime;   // input lock
  static float RepTime;    // deal timer
  static void ResetStatics();

  // --- level start
  void Start0(int rel);
  void Start1(int rel);
  void CopyLevelBuffer0(int rel);
  void CopyLevelBuffer1(int rel);
  // Their common body: reads one layout into childCubeObjLoc and sets the
  // extents. Tests and tools load layouts of their own through it.
  void CopyLevelBuffer(std::string_view layout, int scratchLayers);
  // What CopyLevelBuffer reads from a layout, without a board.
  struct LevelCells {
    int DefMaxX = 1, DefMaxY = 1, DefMaxZ = 0;
    int CardDefAmount = 0;
    IntGrid childCubeObjLoc;
  };
  static LevelCells ReadLevelCells(std::string_view layout, int scratchLayers);
  // The layout and scratch depth of a level of a mode (0 classic, else challenge).
  static LevelCells ReadLevelCells(int mode, int rel);
  // Cells of childCubeObjLoc that CreateCube turns into tiles.
  int CountTileCells() const;
  void CreateCube();
  void CreateMaskCube();
  float CaleLocPointX(int rex, int rez, int check) const;
  float CaleLocPointY(int rey) const;
  float CaleLocPointZ(int rez) const;
  // Where a tile rests in a cell, half a column towards -x for an '@' cell.
  core::vec3 CellPosition(int x, int y, int z) const;

  // --- faces
  void SetLevel0(int amount);
  void ChangeCubeMaterial(int rei, int ret);

  // --- rules (only read the grids; write the flag grids and result fields)
  bool CheckSelTwo(int selx, int sely, int selz, int selc) const;
  bool CheckOneCanbeSelect(int selx, int sely, int selz, int selc) const;
  int MaskCanbeSelect();
  bool CheckGropEnPair(int selx, int sely, int selz);
  bool CheckNeiCanbeSelect1(int rex, int rey, int rez);
  int CheckAllEnPair();
  // The same free scan and pair count as plain walks over the grids; the fast
  // versions above must give the same flags, results and hint pair.
  int MaskCanbeSelectByWalk();
  int CheckAllEnPairByWalk();

  // --- picking and removal
  void SeledObject(std::string_view str);
  bool GetTouchedIndexXY(std::string_view str);
  void ShowMaskCube0(core::vec3 pos);
  void HideMaskCube0(int rei);
  void HideMaskCube1(int rei);
  void CreateExp(core::vec3 pos);
  void StartupRemovedCube(int rei);
  void StartupRemovedCube2(int count);
  void PreRemovedCubeProc();

  // --- deals, spread, motion
  void RandomStartup();
  // The re-deal run when the deal timer runs out: attempts until a pair exists.
  void ReDeal();
  // Runs up to `attempts` deal attempts, each followed by the free scan, its log
  // line and the pair count; stops at the first with a pair when asked.
  // Returns the pair count of the last attempt.
  int RunDealAttempts(int attempts, bool stopAtPair);
  int CaleZAmount();
  void MoveRandom();

  // --- hint and reshuffle
  void SetHint(int rei);
  void SetReshuffle(int rei);

  // --- undo and redo of removed pairs. A deal (the level's first excepted) or
  // a spread starts a new history.
  enum class HistoryAnswer { Done, Moving, Nothing, StopsAtDeal, Cleared };
  // Brings the last removed pair back to its cells, flying in the reverse of its exit.
  HistoryAnswer Undo();
  // Takes the last pair brought back off the board again.
  HistoryAnswer Redo();
  // Tiles fly, a deal or a check is due, or input is locked: undo and redo wait.
  bool TilesMoving() const;
  // Something to take back or replay, on a board not yet cleared.
  bool CanUndo() const { return !undo_.empty() && !Cleared(); }

  // --- feedback beyond the rules: a wrong second pick marks the tile it leaves
  // (the mismatch sound goes with the selection moving on).
  static constexpr float kNoMatchTime = 0.45f;
  core::GameObject* NoMatchMark() const { return noMatchMark_; }
  // Automatic re-deals scheduled so far (a board with no pair left).
  int automaticReshuffles() const { return automaticReshuffles_; }
  bool CanRedo() const { return !redo_.empty() && !Cleared(); }
  bool Cleared() const { return PlayStatics::CardAmount == 0 || FinalDelayTime > 0 || FinalFlag; }

  // --- a level in play, kept and restored (progress/saved_game.h)
  // Counts every change of the board worth keeping: removals, deals, spreads,
  // undo and redo, hints and reshuffles taken.
  int changes() const { return changes_; }
  // The level's first deal has been made (or restored).
  bool Dealt() const { return !startDeal_.empty(); }
  const std::vector<SavedTile>& StartDeal() const { return startDeal_; }
  // Fills the board's part of a saved game: deal, tiles, history, a due deal.
  void CaptureGame(SavedGame& game) const;
  // What keeps a saved game from fitting its level of the catalogue, or "".
  static std::string SavedGameMisfit(const SavedGame& game);
  // Replaces the level just started (before its first deal) by a saved one
  // that fits it: the tiles fly to their saved cells, removed ones are gone.
  void RestoreGame(const SavedGame& game);

  // ===== Fields
  // Build side.
  std::array<core::GameObject*, kTileSlots> childCubeObj{};
  IntGrid childCubeObjLoc;    // 35 '#', 64 '@', 0 empty
  IntGrid childCubeObjIdx;    // tile number; -1 empty inside the level's box, 0 beyond
  IntGrid childCubeObjType;   // face code; 0 never held a tile, -1 emptied
  PointGrid childCubeObjOrgPos;
  FloatGrid childCubeObjDistance;
  FlagGrid childCubeObjEnChk;  // free flag of the last free scan
  FlagGrid childCubeObjTempB;  // paired flag of the last pair count
  std::array<int, kRemovalSlots> childPreRemovedCubeIdx{};
  std::array<int, kRemovalSlots> childPreRemovedCubeStep{};
  std::array<float, kRemovalSlots> childPreRemovedCubeTime{};
  std::array<float, kRemovalSlots> childPreRemovedCubeObjDistance{};
  std::array<core::vec3, kRemovalSlots> childPreRemovedCubeObjNewPos{};
  core::GameObject* childCubeMask0 = nullptr;
  core::GameObject* childCubeMask1 = nullptr;
  float MasterStepX = 0.26f;
  float MasterStepY = 0.28f;
  float MasterStepZ = 0.115f;
  core::GameObject* MjMast = nullptr;

  // Faces.
  std::array<int, 69> TabDefInit{};
  std::array<int, kTileSlots> TabDefBuf{};
  static inline const auto& TabDimandMats = themes::TabDimandMats;
  static inline const auto& TabFruitMats = themes::TabFruitMats;
  static inline const auto& TabOracleMats = themes::TabOracleMats;
  static inline const auto& TabPlantMats = themes::TabPlantMats;
  int SelStyle = 0;

  // Rule results.
  int SelectOneOnlyX = 0, SelectOneOnlyY = 0;
  int enPairHitX1 = -1, enPairHitY1 = -1, enPairHitZ1 = -1;
  int enPairHitX2 = -1, enPairHitY2 = -1, enPairHitZ2 = -1;

  // Selection.
  int TouchLocXR = 0, TouchLocYR = 0, TouchLocZR = 0;
  int TouchLocX0 = 0, TouchLocY0 = 0, TouchLocZ0 = 0;
  int TouchLocX1 = 0, TouchLocY1 = 0, TouchLocZ1 = 0;
  std::string SeledName0;
  core::GameObject* SeledExp = nullptr;

  // Timers.
  float MaskCanbeSelectTime = 0;
  float ShowHintTime = 0;
  float FinalDelayTime = -1;
  float MoveTime = 0;
  float MoveSpeed = 1.5f;

  // Hint markers.
  core::GameObject* childCubeHint0 = nullptr;
  core::GameObject* childCubeHint1 = nullptr;

  // Read-only lookups for the board's own code and for players of it (demo, autoplay).
  core::GameObject* TileByNumber(int number) const {
    return number >= 1 && number < kTileSlots ? childCubeObj[static_cast<std::size_t>(number)] : nullptr;
  }
  core::GameObject* TileAt(int x, int y, int z) const { return TileByNumber(childCubeObjIdx.Get(x, y, z, -1)); }
  bool Occupied(int x, int y, int z) const { return childCubeObjIdx.Get(x, y, z, -1) >= 1; }
  // Some tile of the last deal or spread has not reached its cell yet.
  bool TilesLanding() const { return tilesLanding_; }

 private:
  using LayoutLookup = std::string_view (*)(int);
  void StartLevel(int rel, bool challenge);
  void UseLevelCells(const LevelCells& level);
  // Takes the pair off the board: exit animations, counts, the check or the finish.
  void RemovePair(TileCell first, TileCell second);
  SavedTile TileRecord(TileCell cell) const;
  void CutHistory();
  void ReturnTile(const SavedTile& tile);
  void ReturnTilesProc();
  void ClearHintPair();
  void CheckAfterRemoval();
  void ScheduleAutomaticReshuffle();
  void DestroyHintMarkers();
  void DropSelection();
  void SetUpDealMoves();
  void SettleTile(core::GameObject& tile, int x, int y, int z, core::vec3 target);
  bool AnyTileOnBoard() const;
  // Column of an uncovered row neighbour with that face (right one first), or -1.
  int UncoveredRowTwin(int x, int y, int z, int face) const;
  bool HalfStep(int x, int y, int z) const { return childCubeObjLoc.Get(x, y, z, 0) == '@'; }

  // Some tile is still on its way to its cell; picks wait until all have landed.
  bool tilesLanding_ = false;

  // Undo history since the last deal; the level's first deal, for a restart.
  std::vector<SavedTile> startDeal_;
  std::vector<SavedPair> undo_, redo_;
  bool historyCut_ = false;
  bool firstDealDue_ = false;  // from the level start to its first deal
  int changes_ = 0;
  // Tiles of an undone pair on their way back: sideways in, then down onto the cell.
  struct ReturnFlight {
    int number = 0;
    core::vec3 from{0.0f}, over{0.0f}, to{0.0f};
    float time = 0;  // in the whole flight
  };
  std::vector<ReturnFlight> returning_;

  void ShowNoMatch(core::vec3 at);
  void RunNoMatch();
  core::GameObject* noMatchMark_ = nullptr;
  float noMatchTime_ = 0;
  int automaticReshuffles_ = 0;

  // Row masks of the last fast free scan (bit x of row y, layer z), which the
  // fast pair count reads while nothing has changed since.
  std::array<std::array<std::uint32_t, kGridY>, kFlagZ> freeRows_{};
  bool freeRowsFresh_ = false;
};

}  // namespace tessera
