#pragma once
// The level preview on each of the classic select's nine cameras: on
// "CreateLevel" it reads a classic layout and builds plain blocks around its
// focus point, on "RemoveCube" it takes them away again, and every frame the
// camera circles the focus point so the miniature turns slowly in its view.
// It keeps its own extents and grid; nothing is shared with the board.

#include <array>
#include <string_view>

#include "board/board_grid.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/message.h"

namespace core {
class GameObject;
}

namespace tessera {

class QuickShowProc : public core::Component {
 public:
  static constexpr int kTileSlots = 500;
  static constexpr int kGridX = 20, kGridY = 20, kGridZ = 13;
  static constexpr const char* kMastName = "MjMast";
  static constexpr const char* kCreateLevel = "CreateLevel";
  static constexpr const char* kRemoveCube = "RemoveCube";
  // Below and in front of the focus point, looking up at it at 45 degrees.
  static constexpr core::vec3 kCameraOffset{0.0f, -2.75f, -2.75f};
  static constexpr float kSpinDegreesPerSecond = 10.0f;

  // Layout mark per [column, row counted from the top of its layer, layer].
  using LocGrid = Grid3<int, kGridX, kGridY, kGridZ>;

  // The focus point is scene content, so it comes with the component.
  explicit QuickShowProc(core::GameObject* focus = nullptr) : target(focus) {}

  core::GameObject* target = nullptr;
  core::vec3 TarPos{0.0f};
  std::array<core::GameObject*, kTileSlots> childCubeObj{};
  LocGrid childCubeObjLoc;
  float MasterStepX = 0.27f;
  float MasterStepY = 0.27f;
  float MasterStepZ = 0.07f;
  int DefMaxX = 0;
  int DefMaxY = 0;
  int DefMaxZ = 0;
  int CardDefAmount = 0;
  core::GameObject* MjMast = nullptr;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  // A classic level index, or a negative value for an empty place (nothing happens).
  void CreateLevel(int rel);
  // The argument is not used.
  void RemoveCube(int unused);

  void CopyLevelBuffer0(int rel);
  // Its body: reads one layout into childCubeObjLoc and sets the extents.
  // Tests load layouts of their own through it.
  void CopyLevelBuffer(std::string_view layout);
  void CreateCube();
  float CaleLocPointX(int rex, int rez, int check) const;
  float CaleLocPointY(int rey) const;
  float CaleLocPointZ(int rez) const;

  // Blocks this preview holds now, and how many of them are drawn.
  int tileCount() const;
  int drawnTileCount() const;

  TESSERA_MESSAGES(QuickShowProc, {kCreateLevel, &QuickShowProc::CreateLevel}, {kRemoveCube, &QuickShowProc::RemoveCube})

 private:
  // `built` holds 1 + the entry of each block built, by its cell.
  void HideEnclosedBlocks(const LocGrid& built);
};

}  // namespace tessera
