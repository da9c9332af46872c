/*
 * Compares the running game with what was last logged, once per frame, and writes a line for each
 * difference it finds. The scene check comes before the others because a new scene wipes the
 * remembered buttons, tile count and pair, so those are logged afresh in the same frame. Screen
 * heights are flipped on the way out, from an origin at the bottom to one at the top.
 */
#include "play/play_trace.h"

#include <cmath>
#include <optional>

#include "board/make_cube.h"
#include "board/play_statics.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ui.h"
#include "play/demo_player.h"
#include "play/play_script.h"

namespace tessera {

namespace {

// The hint pair is logged only while the screen's RunStep has this value.
constexpr int kPlaying = 1007;

// A tile already marked destroyed counts as no tile, so callers need a single null test.
const core::GameObject* TileAt(const MakeCube& board, int x, int y, int z) {
  const core::GameObject* tile = board.TileAt(x, y, z);
  return tile && !tile->destroyed() ? tile : nullptr;
}

}  // namespace

void PlayTrace::OnFrame() {
  TraceScene();
  TraceButtons();
  TraceTiles();
  TracePair();
}

void PlayTrace::TraceScene() {
  if (!languageTraced_) engine().log().Write("trace language " + engine().language());
  languageTraced_ = true;
  if (engine().sceneName() == scene_) return;
  scene_ = engine().sceneName();
  // No real count is -1, so even a new scene with 0 tiles gets its count logged.
  tiles_ = -1;
  pair_.clear();
  buttons_.clear();
  engine().log().Write("trace scene " + scene_);
}

// The map is rebuilt from nothing each frame. A button that vanishes drops out of it, so it is
// logged again on return even if it has not moved.
void PlayTrace::TraceButtons() {
  const float height = engine().screenSize().y;
  std::map<std::string, std::string> now;
  engine().ForEachObject([&](const core::GameObject& object) {
    const auto* button = object.GetComponent<core::UiButton>();
    const auto* rect = object.GetComponent<core::UiRect>();
    if (!button || !rect || !button->interactable || !object.activeInHierarchy()) return;
    const core::vec4 r = rect->ScreenRect();
    if (r.z <= 0 || r.w <= 0) return;  // not laid out yet
    const std::string path = object.Path();
    // With a height of 1080, a button at y 100 and 40 high has its centre at 120 from the bottom
    // and is logged as 960.
    now[path] = "trace button " + path + " " + std::to_string(std::lround(r.x + r.z / 2)) + " " +
                std::to_string(std::lround(height - (r.y + r.w / 2)));
  });
  for (const auto& [path, line] : now) {
    auto it = buttons_.find(path);
    if (it == buttons_.end() || it->second != line) engine().log().Write(line);
  }
  buttons_ = std::move(now);
}

void PlayTrace::TraceTiles() {
  // A count going from 0 to 144 logs the faces and then the count; from 144 to 142 it logs the
  // count alone.
  if (PlayStatics::CardAmount == tiles_) return;
  // The first count of a board is its deal.
  if (tiles_ <= 0 && PlayStatics::CardAmount > 0) TraceFaces();
  tiles_ = PlayStatics::CardAmount;
  engine().log().Write("trace tiles " + std::to_string(tiles_));
}

void PlayTrace::TraceFaces() {
  core::GameObject* boardObject = engine().Find("Scripts");
  const auto* board = boardObject ? boardObject->GetComponent<MakeCube>() : nullptr;
  if (!board) return;
  // Cells with a code of 0 or less are skipped without a placeholder, so the line gives the order
  // of the faces but not their cells.
  std::string line = "trace faces";
  for (int x = 0; x < MakeCube::kGridX; ++x)
    for (int y = 0; y < MakeCube::kGridY; ++y)
      for (int z = 0; z < MakeCube::kGridZ; ++z)
        if (const int face = board->childCubeObjType(x, y, z); face > 0) line += " " + std::to_string(face);
  engine().log().Write(line);
}

void PlayTrace::TracePair() {
  core::GameObject* screenObject = engine().Find("PlayScript");
  const auto* screen = screenObject ? screenObject->GetComponent<PlayScript>() : nullptr;
  core::GameObject* boardObject = engine().Find("Scripts");
  const auto* board = boardObject ? boardObject->GetComponent<MakeCube>() : nullptr;
  if (!screen || !board || !screen->_camPlayer || screen->RunStep != kPlaying || !BoardAtRest(*board)) return;
  // A negative x marks a pair that is not set; it must be ruled out before the coordinates are
  // used to look up tiles.
  if (board->enPairHitX1 < 0 || board->enPairHitX2 < 0) return;

  const core::GameObject* first = TileAt(*board, board->enPairHitX1, board->enPairHitY1, board->enPairHitZ1);
  const core::GameObject* second = TileAt(*board, board->enPairHitX2, board->enPairHitY2, board->enPairHitZ2);
  if (!first || !second) return;
  // Points where a click reaches that very tile, not one covering it.
  const std::optional<core::vec2> a = TapPointFor(engine(), *screen->_camPlayer, *first);
  const std::optional<core::vec2> b = TapPointFor(engine(), *screen->_camPlayer, *second);
  if (!a || !b) return;

  const float height = engine().screenSize().y;
  auto pixel = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  std::string line = "trace pair " + pixel(a->x) + " " + pixel(height - a->y) + " " + pixel(b->x) + " " +
                     pixel(height - b->y);
  // Points are compared as rounded pixels, so movement too small to change a pixel adds no line.
  // The last line also survives the early returns above: the same pair after a pause is not
  // repeated.
  if (line == pair_) return;
  pair_ = line;
  engine().log().Write(line);
}

// The component lives through scene loads with its fields intact, which is why TraceScene has to
// clear them itself.
PlayTrace& StartPlayTrace(core::Engine& engine) {
  core::GameObject& object = engine.CreateObject("PlayTrace");
  engine.KeepAcrossLoads(&object);
  return object.AddComponent<PlayTrace>();
}

}  // namespace tessera
