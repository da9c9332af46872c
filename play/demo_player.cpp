/*
 * Plays the game by itself through the engine's finger input. On each frame DemoPlayer first
 * carries on a drag, then lifts a pressed finger, then sits out a pause, and only after that looks
 * at the game for its next action. It taps tiles that PairTapPoint chooses, turns the board when
 * no tap is found, and presses the next-level button after a finish. The free functions find
 * pickable tiles and screen points by the board's own rules and by ray casts.
 */
#include "play/demo_player.h"

#include <array>
#include <vector>

#include "board/make_cube.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/physics.h"
#include "platform/core/ui.h"
#include "play/play_script.h"

namespace tessera {

namespace {

// Pick range of the game screen's ray cast.
constexpr float kPickRange = 20.0f;

// The two layers of `tap` differ: an empty outer value means not asked yet, an empty inner one
// means that no tried point reaches the tile.
struct FreeTile {
  core::GameObject* object;
  int face;
  int x, y, z;
  // Where a tap reaches it, once asked: ray casts are the cost here, so only
  // tiles that could take part in a pair are cast for.
  std::optional<std::optional<core::vec2>> tap;
};

// Tiles a pick would take (as a second pick when `selc` is 1), with their faces.
std::vector<FreeTile> FreeTiles(const MakeCube& board, int selc) {
  std::vector<FreeTile> tiles;
  for (const PickableTile& t : PickableTiles(board, selc))
    tiles.push_back({t.object, board.childCubeObjType(t.x, t.y, t.z), t.x, t.y, t.z, std::nullopt});
  return tiles;
}

// Casts for a tile at most once, up to nine rays, and keeps a failure as well as a success; the
// answer lasts as long as the caller's tile list.
const std::optional<core::vec2>& TapOf(const core::Engine& engine, const core::Camera& camera, FreeTile& tile) {
  if (!tile.tap) tile.tap = TapPointFor(engine, camera, *tile.object);
  return *tile.tap;
}

// A row A A B: the second A is free only as the twin of a selected first A.
bool HasRowTwin(const MakeCube& board, const FreeTile& tile) {
  for (const int nx : {tile.x - 1, tile.x + 1})
    if (board.Occupied(nx, tile.y, tile.z) &&
        board.childCubeObjType.Get(nx, tile.y, tile.z, 0) == tile.face)
      return true;
  return false;
}

}  // namespace

// Lists tiles layer by layer, then by row, and PairTapPoint takes the first match, so this order
// decides which pair is played.
std::vector<PickableTile> PickableTiles(const MakeCube& board, int selc) {
  std::vector<PickableTile> tiles;
  for (int z = 0; z < MakeCube::kGridZ; ++z)
    for (int y = 1; y < MakeCube::kGridY; ++y)
      for (int x = 1; x < MakeCube::kGridX; ++x) {
        core::GameObject* tile = board.TileAt(x, y, z);
        if (tile && !tile->destroyed() && board.CheckOneCanbeSelect(x, y, z, selc)) tiles.push_back({tile, x, y, z});
      }
  return tiles;
}

bool BoardAtRest(const MakeCube& board) {
  return MakeCube::BusyTime <= 0 && MakeCube::RepTime <= 0 && board.MoveTime <= 0 && board.MaskCanbeSelectTime <= 0;
}

// Gives the first pixel whose ray hits this very tile, or nothing when each point is off the
// screen, behind the camera or covered. The offsets follow the world's x and y axes, so they do
// not turn with the camera.
std::optional<core::vec2> TapPointFor(const core::Engine& engine, const core::Camera& camera,
                                      const core::GameObject& tile) {
  const core::vec2 screen = engine.screenSize();
  // The centre first, then points towards the corners of the tile's front,
  // for tiles partly hidden behind a neighbour one layer up.
  static constexpr std::array<core::vec2, 9> kOffsets = {
      core::vec2{0, 0},     {-0.07f, 0}, {0.07f, 0},      {0, 0.08f},     {0, -0.08f},
      {-0.07f, 0.08f}, {0.07f, 0.08f}, {-0.07f, -0.08f}, {0.07f, -0.08f}};
  const core::vec3 centre = tile.transform().position();
  for (const core::vec2 offset : kOffsets) {
    const core::vec3 screenPoint = camera.WorldToScreenPoint(centre + core::vec3(offset, 0.0f), screen);
    // A point behind the camera has no usable pixel, so it is skipped before x and y are read.
    if (screenPoint.z <= 0) continue;
    const core::vec2 pixel{screenPoint.x, screenPoint.y};
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= screen.x || pixel.y >= screen.y) continue;
    const auto hit = core::Raycast(engine, camera.ScreenPointToRay(pixel, screen), kPickRange);
    if (hit && hit->object == &tile) return pixel;
  }
  return std::nullopt;
}

namespace {
// Frames of one turning drag: held still past the pick-to-turn delay, then moving.
constexpr int kTurnHold = 12;
// The count starts at 42: the steps at 41 down to 30 hold still, 29 down to 1 move, and 0 lifts
// the finger. That is 29 moves of 20 pixels, 580 in all.
constexpr int kTurnFrames = kTurnHold + 30;
constexpr float kTurnStep = 20.0f;  // pixels per frame
}  // namespace

void DemoPlayer::OnFrame() {
  if (turnFrames_ > 0) return ContinueTurn();
  if (fingerDown_) {
    engine().input().FingerUp(kFinger);
    fingerDown_ = false;
    wait_ = pauseFrames;
    return;
  }
  if (wait_ > 0) {
    --wait_;
    return;
  }
  // Looked up again each time, because this object outlives scene loads and a stored pointer could
  // be left dangling.
  core::GameObject* screenObject = engine().Find("PlayScript");
  auto* screen = screenObject ? screenObject->GetComponent<PlayScript>() : nullptr;
  core::GameObject* boardObject = engine().Find("Scripts");
  auto* board = boardObject ? boardObject->GetComponent<MakeCube>() : nullptr;
  if (!screen || !board || !screen->_camPlayer) return;

  if (screen->RunStep == 10002) {
    finishedFor_ += engine().deltaTime();
    if (finishedFor_ < nextLevelDelay) return;
    // Reset before the button is sought, so if it is not found the next try comes after another
    // full delay.
    finishedFor_ = 0;
    core::GameObject* next = engine().Find("FinalPanel/Canvas/PbNext");
    if (auto* rect = next ? next->GetComponent<core::UiRect>() : nullptr) {
      const core::vec4 r = rect->ScreenRect();
      Press({r.x + r.z / 2, r.y + r.w / 2});
    }
    return;
  }
  finishedFor_ = 0;
  // PlayTiles does its tapping inside this condition; a turn starts only when it ran on a resting
  // board and found nothing to tap.
  if (screen->RunStep == 1007 && BoardAtRest(*board) && !PlayTiles(*board, *screen->_camPlayer)) StartTurn();
}

void DemoPlayer::StartTurn() {
  const core::vec2 screen = engine().screenSize();
  turnPoint_ = {screen.x * 0.06f, screen.y * 0.5f};
  engine().input().FingerDown(kFinger, turnPoint_);
  turnFrames_ = kTurnFrames;
  ++turns_;
}

void DemoPlayer::ContinueTurn() {
  --turnFrames_;
  if (turnFrames_ == 0) {
    engine().input().FingerUp(kFinger);
    wait_ = pauseFrames;
    return;
  }
  if (turnFrames_ >= kTurnFrames - kTurnHold) return;
  // Drags go right, left, left, right and repeat. The summed finger travel is +580, 0, -580, 0
  // pixels, so the turns try both sides of the starting view.
  const int phase = (turns_ - 1) % 4;
  turnPoint_.x += (phase == 0 || phase == 3) ? kTurnStep : -kTurnStep;
  engine().input().FingerMove(kFinger, turnPoint_);
}

// Returns one tap at a time: a partner for the selected tile if there is one, otherwise a new
// first pick. The second tile of a pair is found by a later call, once SeledCount is 1.
std::optional<core::vec2> PairTapPoint(const core::Engine& engine, const MakeCube& board, const core::Camera& camera) {
  const core::GameObject* selected = MakeCube::SeledCount == 1 ? engine.Find(board.SeledName0) : nullptr;
  if (MakeCube::SeledCount == 1) {
    const int face = board.childCubeObjType.Get(board.TouchLocX0, board.TouchLocY0, board.TouchLocZ0, 0);
    for (FreeTile& tile : FreeTiles(board, 1))
      if (tile.face == face && tile.object != selected && TapOf(engine, camera, tile)) return *tile.tap;
    // Out of reach: another first pick replaces the selection.
  }
  std::vector<FreeTile> tiles = FreeTiles(board, 0);
  // Both tiles must be reachable before the first is tapped, so that the pair can be completed.
  // Faces are compared first, which saves ray casts for tiles without a match.
  for (std::size_t i = 0; i < tiles.size(); ++i)
    for (std::size_t j = i + 1; j < tiles.size(); ++j)
      if (tiles[j].face == tiles[i].face && TapOf(engine, camera, tiles[i]) && TapOf(engine, camera, tiles[j]))
        return *tiles[i].tap;
  // Last resort: the twin may not be pickable yet, so it is missing from this list, but selecting
  // its neighbour can free it for the next call.
  for (FreeTile& tile : tiles)
    if (HasRowTwin(board, tile) && !(selected && tile.object == selected) && TapOf(engine, camera, tile))
      return *tile.tap;
  return std::nullopt;
}

bool DemoPlayer::PlayTiles(MakeCube& board, const core::Camera& camera) {
  const std::optional<core::vec2> tap = PairTapPoint(engine(), board, camera);
  if (tap) Press(*tap);
  return tap.has_value();
}

// Only puts the finger down; the next OnFrame lifts it and starts the pause.
void DemoPlayer::Press(core::vec2 point) {
  engine().input().FingerDown(kFinger, point);
  fingerDown_ = true;
  ++taps_;
}

DemoPlayer& StartDemoPlayer(core::Engine& engine) {
  core::GameObject& object = engine.CreateObject("DemoPlayer");
  // Without this the player would go with the old scene and stop after one level.
  engine.KeepAcrossLoads(&object);
  return object.AddComponent<DemoPlayer>();
}

}  // namespace tessera
