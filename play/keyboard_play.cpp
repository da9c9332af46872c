#include "play/keyboard_play.h"

#include <algorithm>
#include <optional>
#include <string>

#include "board/make_cube.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/physics.h"
#include "play/demo_player.h"
#include "play/play_script.h"

namespace tessera {

namespace {

constexpr int kPlaying = 1007;

// The tile's box as the camera shows it, in pixels; nothing when any corner
// is behind the camera.
std::optional<core::vec4> ScreenRectOf(const core::Camera& camera, const core::GameObject& tile, core::vec2 screen) {
  const auto* box = tile.GetComponent<core::BoxCollider>();
  const core::vec3 centre = box ? box->center : core::vec3(0.0f);
  const core::vec3 half = (box ? box->size : core::vec3(1.0f)) / 2.0f;
  core::vec2 low(1e9f), high(-1e9f);
  for (int corner = 0; corner < 8; ++corner) {
    const core::vec3 local = centre + half * core::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
    const core::vec3 p = camera.WorldToScreenPoint(tile.transform().TransformPoint(local), screen);
    if (p.z <= 0) return std::nullopt;
    low = glm::min(low, core::vec2(p));
    high = glm::max(high, core::vec2(p));
  }
  return core::vec4(low, high - low);
}

}  // namespace

void KeyboardPlay::OnStart() {
  core::GameObject* screenObject = engine().Find(kScreen);
  core::GameObject* boardObject = engine().Find(kBoard);
  screen_ = screenObject ? screenObject->GetComponent<PlayScript>() : nullptr;
  board_ = boardObject ? boardObject->GetComponent<MakeCube>() : nullptr;
}

void KeyboardPlay::OnFrame() {
  if (!screen_) return;
  const core::Input& input = engine().input();
  if (input.GetKeyDown(core::Key::H)) screen_->OnButtonHint();
  // Ctrl+R is the restart.
  if (input.GetKeyDown(core::Key::R, core::kNoMods) || input.GetKeyDown(core::Key::R, core::kShift))
    screen_->OnButtonReshuffle();
}

void KeyboardPlay::OfferSpots(std::vector<core::FocusSpot>& spots) {
  if (!screen_ || !board_ || !screen_->_camPlayer || screen_->RunStep != kPlaying) return;
  const core::vec2 screen = engine().screenSize();
  // With a tile selected, its twin at the free end of a row is free too.
  for (const PickableTile& tile : PickableTiles(*board_, MakeCube::SeledCount == 1 ? 1 : 0)) {
    const std::optional<core::vec4> rect = ScreenRectOf(*screen_->_camPlayer, *tile.object, screen);
    if (!rect) continue;
    const core::vec2 middle{rect->x + rect->z / 2, rect->y + rect->w / 2};
    if (middle.x < 0 || middle.y < 0 || middle.x > screen.x || middle.y > screen.y) continue;
    spots.push_back({tile.object, *rect, true});
  }
}

void KeyboardPlay::PressSpot(const core::FocusSpot& spot) {
  // The same gate as a tap: nothing before the clock starts (the touch lock).
  if (!screen_ || !board_ || screen_->CheckTouchTime1 >= 0 || !spot.object) return;
  // A copy: the board renames the tiles it takes.
  const std::string name = spot.object->name();
  board_->gameObject().SendMessage(TESSERA_MESSAGE(MakeCube, SeledObject), std::string_view(name));
}

}  // namespace tessera
