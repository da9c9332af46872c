#include "play/board_lens.h"

#include <algorithm>
#include <cmath>

#include "board/board_resources.h"
#include "board/make_cube.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ui.h"
#include "play/camera_proc.h"
#include "play/play_script.h"

namespace tessera {

namespace {

// The phone the framing was made on: 1125 x 2436 pixels seen 60 degrees high,
// so tan(30 degrees) x 1125 / 2436 of half its width.
constexpr float kPhoneAcross = 0.57735027f * 1125.0f / 2436.0f;
// Shares of the room the board may fill: a margin all round.
constexpr float kRoomHigh = 0.92f, kRoomWide = 0.94f;
constexpr float kNarrowest = 20.0f, kWidest = 75.0f;
// The game screen's step once the framing commands are sent.
constexpr int kFramingSent = 1006;

}  // namespace

BoardRoom OpenRoom(core::vec2 screen) { return {screen.y, 0, 0, screen.x}; }

namespace {

// Half the vertical view (a tangent) that holds the board in a room of the
// screen (pixels: left, bottom, right, top), and the room's middle in
// normalised device units.
struct Fit {
  float halfHigh;
  core::vec2 middle;
};

Fit FitRoom(core::vec2 screen, core::vec4 room, const std::optional<BoardExtent>& board) {
  const float wide = std::max(room.z - room.x, 1.0f);
  const float high = std::max(room.w - room.y, 1.0f);
  // The phone's view across the room's shorter side.
  float halfHigh = kPhoneAcross * screen.y / std::min(wide, high);
  if (board) {
    // A tangent of 2 halfHigh spans the screen's height in pixels.
    const core::vec2 span = board->high - board->low;
    halfHigh = std::max({halfHigh, span.y * screen.y / (2.0f * high * kRoomHigh),
                         span.x * screen.y / (2.0f * wide * kRoomWide)});
  }
  return {halfHigh, core::vec2(room.x + room.z, room.y + room.w) / screen - 1.0f};
}

}  // namespace

LensSettings BoardLensFor(core::vec2 screen, const BoardRoom& room, const std::optional<BoardExtent>& board) {
  if (screen.x <= 0 || screen.y <= 0) return {60.0f, {0.0f, 0.0f}};
  const float top = std::clamp(room.top, screen.y * 0.5f, screen.y);
  // Above the corner buttons across the whole width, or down to the bottom
  // edge between them: whichever shows the board larger. Between them, the
  // board keeps to the screen's middle unless leaning to the wider side gains.
  const float left = std::clamp(room.betweenLeft, 0.0f, screen.x * 0.5f);
  const float right = std::clamp(room.betweenRight, screen.x * 0.5f, screen.x);
  // The left column stands on the corner: beside it the room starts above the
  // corner buttons, and across the whole width above the column.
  const float column = std::clamp(room.columnRight, 0.0f, left);
  const float cornerTop = std::clamp(room.buttonsTop, 0.0f, top * 0.5f);
  const float aboveAll = std::clamp(std::max(room.buttonsTop, room.columnTop), 0.0f, top * 0.75f);
  const float half = std::min(screen.x * 0.5f - left, right - screen.x * 0.5f);
  const Fit rooms[] = {
      FitRoom(screen, {screen.x * 0.5f - half, 0, screen.x * 0.5f + half, top}, board),
      FitRoom(screen, {0, aboveAll, screen.x, top}, board),
      FitRoom(screen, {left, 0, right, top}, board),
      FitRoom(screen, {column, cornerTop, screen.x, top}, board),
  };
  const Fit* fit = &rooms[0];
  for (const Fit& f : rooms)
    if (f.halfHigh < fit->halfHigh * 0.999f) fit = &f;
  const float fov = std::clamp(2.0f * glm::degrees(std::atan(fit->halfHigh)), kNarrowest, kWidest);
  const float halfHigh = std::tan(glm::radians(fov) * 0.5f);
  // The board's middle onto the room's: a tangent t shows at t / halfHigh
  // (across: divided by the aspect too) in normalised device units.
  const core::vec2 centre = board ? (board->low + board->high) * 0.5f : core::vec2(0.0f);
  const core::vec2 perUnit{1.0f / (halfHigh * screen.x / screen.y), 1.0f / halfHigh};
  return {fov, fit->middle - centre * perUnit};
}

void BoardLens::OnStart() {
  camera_ = gameObject().GetComponent<core::Camera>();
  rig_ = gameObject().GetComponent<CameraProc>();
  if (core::GameObject* screen = engine().Find("PlayScript")) screen_ = screen->GetComponent<PlayScript>();
  if (core::GameObject* board = engine().Find("Scripts")) board_ = board->GetComponent<MakeCube>();
  Apply();
}

void BoardLens::OnFrame() {
  if (!openingOver_ && OpeningOver()) {
    openingOver_ = true;
    opening_ = Extent(transform().position(), transform().rotation());
  }
  Apply();
}

bool BoardLens::OpeningOver() const {
  return screen_ && rig_ && screen_->RunStep >= kFramingSent && rig_->CamRotYTime <= 0 && rig_->CamZoomTime <= 0;
}

void BoardLens::Apply() {
  if (!camera_) return;
  const core::vec2 screen = engine().screenSize();
  const std::optional<BoardExtent> board = openingOver_ ? opening_ : Extent(transform().position(), transform().rotation());
  const LensSettings lens = BoardLensFor(screen, Room(screen), board);
  camera_->fieldOfView = lens.fieldOfView;
  camera_->lensShift = lens.shift;
}

BoardRoom BoardLens::Room(core::vec2 screen) const {
  BoardRoom room = OpenRoom(screen);
  if (topBar) room.top = topBar->ScreenRect().y;
  for (const core::UiRect* button : cornerButtons) {
    const core::vec4 r = button->ScreenRect();
    room.buttonsTop = std::max(room.buttonsTop, r.y + r.w);
    if (r.x + r.z * 0.5f < screen.x * 0.5f) room.betweenLeft = std::max(room.betweenLeft, r.x + r.z);
    else room.betweenRight = std::min(room.betweenRight, r.x);
  }
  for (const core::UiRect* button : columnButtons) {
    const core::vec4 r = button->ScreenRect();
    room.columnRight = std::max(room.columnRight, r.x + r.z);
    room.columnTop = std::max(room.columnTop, r.y + r.w);
  }
  return room;
}

// The tiles at rest in their cells (not where a deal is flying them), corner by corner.
std::optional<BoardExtent> BoardLens::Extent(core::vec3 position, core::quat rotation) const {
  if (!board_) return std::nullopt;
  const core::quat toCamera = glm::conjugate(rotation);
  const core::vec3 half = core::vec3(kTileWidth, kTileHeight, kTileDepth) * 0.5f;
  BoardExtent extent{core::vec2(1e9f), core::vec2(-1e9f)};
  bool any = false;
  for (int z = 0; z <= std::min(MakeCube::DefMaxZ, MakeCube::kGridZ - 1); ++z)
    for (int y = 0; y <= std::min(MakeCube::DefMaxY, MakeCube::kGridY - 1); ++y)
      for (int x = 0; x <= std::min(MakeCube::DefMaxX, MakeCube::kGridX - 1); ++x) {
        if (!board_->Occupied(x, y, z)) continue;
        const core::vec3 centre = board_->CellPosition(x, y, z);
        for (int k = 0; k < 8; ++k) {
          const core::vec3 corner = centre + half * core::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
          const core::vec3 local = toCamera * (corner - position);
          if (local.z < 0.05f) continue;  // behind the camera: no view holds it
          const core::vec2 tangent{local.x / local.z, local.y / local.z};
          extent.low = glm::min(extent.low, tangent);
          extent.high = glm::max(extent.high, tangent);
          any = true;
        }
      }
  if (!any) return std::nullopt;
  return extent;
}

}  // namespace tessera
