#include "play/play_trace.h"

#include <cmath>
#include <optional>

#include "board/make_cube.h"
#include "board/play_statics.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "play/demo_player.h"
#include "play/play_script.h"

namespace tessera {

namespace {

constexpr int kPlaying = 1007;

const core::GameObject* TileAt(const MakeCube& board, int x, int y, int z) {
  const core::GameObject* tile = board.TileAt(x, y, z);
  return tile && !tile->destroyed() ? tile : nullptr;
}

}  // namespace

void PlayTrace::OnFrame() {
  TraceTiles();
  TracePair();
}

void PlayTrace::TraceTiles() {
  if (PlayStatics::CardAmount == tiles_) return;
  tiles_ = PlayStatics::CardAmount;
  engine().log().Write("trace tiles " + std::to_string(tiles_));
}

void PlayTrace::TracePair() {
  core::GameObject* screenObject = engine().Find("PlayScript");
  const auto* screen = screenObject ? screenObject->GetComponent<PlayScript>() : nullptr;
  core::GameObject* boardObject = engine().Find("Scripts");
  const auto* board = boardObject ? boardObject->GetComponent<MakeCube>() : nullptr;
  if (!screen || !board || !screen->_camPlayer || screen->RunStep != kPlaying || !BoardAtRest(*board)) return;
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
  if (line == pair_) return;
  pair_ = line;
  engine().log().Write(line);
}

PlayTrace& StartPlayTrace(core::Engine& engine) {
  core::GameObject& object = engine.CreateObject("PlayTrace");
  engine.KeepAcrossLoads(&object);
  return object.AddComponent<PlayTrace>();
}

}  // namespace tessera
