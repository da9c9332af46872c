#pragma once
// The game camera's lens. The opening framing (tilt and pull-back) was tuned
// for a tall phone, where a 60 degree vertical view spans about 30 degrees
// across; on a wide window the same lens would span 90 degrees across and
// shrink the board. So the view across the shorter side of the room under the
// top bar is always what the phone has across its width, and the lens is
// shifted so that the board sits in the middle of that room rather than behind
// the bar. A board that would then overflow the room (a tall layout on a wide
// window) gets a view just wide enough to keep it inside.

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace core {
class Camera;
class UiRect;
}  // namespace core

namespace tessera {

class CameraProc;
class MakeCube;
class PlayScript;

struct LensSettings {
  float fieldOfView;  // vertical, degrees
  core::vec2 shift;   // Camera::lensShift
};

// How far the board reaches in the camera's view: the smallest and largest
// x / depth and y / depth of its tiles' corners.
struct BoardExtent {
  core::vec2 low;
  core::vec2 high;
};

// Where the board may show, in pixels from the bottom left: under the top bar,
// and either above the buttons in the bottom corners or, down to the bottom
// edge, between them. A column of buttons standing on the bottom left corner
// is kept clear too: the board goes above it, beside it, or between the corners.
struct BoardRoom {
  float top;                  // the top bar's lower edge
  float buttonsTop;           // the highest top edge of the corner buttons (0: none)
  float betweenLeft;          // the corner buttons' inner edges (0 and the width: none)
  float betweenRight;
  float columnRight = 0;      // the left column's right edge (0: none)
  float columnTop = 0;        // and its top edge
};

// The whole screen, nothing in the way.
BoardRoom OpenRoom(core::vec2 screen);

// For a screen of that size in pixels, holding the board of that extent in its
// room when there is a board.
LensSettings BoardLensFor(core::vec2 screen, const BoardRoom& room, const std::optional<BoardExtent>& board);

// On the camera object, after the rig: sets its camera's lens every frame, so
// a resized window is framed for its new shape at once. Until the opening
// framing is over the board is held from wherever the camera is; after that
// from where the opening left it, so the player's own zooming and turning are
// never undone by the lens.
class BoardLens : public core::Component {
 public:
  // From the scene layout; without them the whole screen is the room.
  const core::UiRect* topBar = nullptr;
  std::vector<const core::UiRect*> cornerButtons;
  std::vector<const core::UiRect*> columnButtons;  // stacked above the bottom left corner

  void OnStart() override;
  void OnFrame() override;
  // Follows the camera and the screen, which others move and resize.
  float NextChangeIn() const override { return kNoTimedChange; }

 private:
  void Apply();
  BoardRoom Room(core::vec2 screen) const;
  bool OpeningOver() const;
  std::optional<BoardExtent> Extent(core::vec3 position, core::quat rotation) const;

  core::Camera* camera_ = nullptr;
  const CameraProc* rig_ = nullptr;
  const PlayScript* screen_ = nullptr;
  const MakeCube* board_ = nullptr;
  std::optional<BoardExtent> opening_;  // the board seen from the end of the opening framing
  bool openingOver_ = false;
};

}  // namespace tessera
