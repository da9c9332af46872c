// Any text is a pick to the board: the name reader must stay inside the name,
// and a pick may only ever select or remove a free tile of the scene, never
// disturb the count of tiles or the grids.
//
// Input: names separated by '\n'. A name whose first byte is odd is also given
// to a new scene object before it is sent, so that the pick path gets past the
// object lookup; a name starting with '!' steps a frame instead.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/board_resources.h"
#include "board/make_cube.h"
#include "board/tile_name.h"
#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/statics.h"

namespace {
using tessera::MakeCube;
using tessera::PlayStatics;

int TilesOnBoard(const MakeCube& board) {
  int tiles = 0;
  for (int z = 0; z < MakeCube::kGridZ; ++z)
    for (int y = 0; y < MakeCube::kGridY; ++y)
      for (int x = 0; x < MakeCube::kGridX; ++x)
        if (board.childCubeObjIdx(x, y, z) >= 1) ++tiles;
  return tiles;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  if (const auto cell = tessera::ReadTileCell(input))
    if (cell->x < 0 || cell->x > 99 || cell->y < 0 || cell->y > 99 || cell->z < 0 || cell->z > 99) std::abort();

  core::ResetAllStatics();
  core::NullBackend backend;
  core::Engine engine(backend);
  tessera::RegisterBoardResources(engine.resources());
  engine.CreateObject("MjMast");
  core::GameObject& scripts = engine.CreateObject("Scripts");
  MakeCube& board = scripts.AddComponent<MakeCube>();
  engine.Step(1.0f / 60);
  scripts.SendMessage("Start1", 0);
  engine.Step(1.0f / 60);

  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    const std::string_view name = input.substr(start, end - start);
    start = end + 1;
    if (!name.empty() && name[0] == '!') {
      engine.Step(1.0f / 60);
      continue;
    }
    if (!name.empty() && (static_cast<unsigned char>(name[0]) & 1u)) engine.CreateObject(std::string(name));
    MakeCube::BusyTime = 0;  // let every pick through the lock
    const int before = PlayStatics::CardAmount;
    scripts.SendMessage("SeledObject", name);
    const int removed = before - PlayStatics::CardAmount;
    if (removed != 0 && removed != 2) std::abort();
    if (PlayStatics::CardAmount != TilesOnBoard(board)) std::abort();
    if (MakeCube::SeledCount != 0 && MakeCube::SeledCount != 1) std::abort();
  }
  core::ResetAllStatics();
  return 0;
}
