/*
 * Sets up a board that tests can draw as text and then question cell by cell. The constructor
 * creates the objects and runs one frame; LoadBoard turns the drawing into a layout string and a
 * list of faces, from which MakeCube creates the tiles. The lookups go from a cell to its tile
 * number and from there to the object, so they follow tiles that have moved to other cells.
 */
#include "tests/board/board_fixture.h"

#include "board/board_resources.h"
#include "platform/core/engine.h"

namespace tessera::board_test {

namespace {
bool IsPlain(char c) { return c >= 'A' && c <= 'Y'; }
bool IsHalf(char c) { return c >= 'a' && c <= 'y'; }
}  // namespace

// Rows end in '-', the last row of a layer in '/', and the whole in 'z': one layer of "A." over
// "b." becomes "#.-@./z". The faces are lost here, so LoadBoard supplies them separately.
std::string LayoutOf(const Layers& layers) {
  std::string layout;
  for (const auto& rows : layers) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (char c : rows[r]) layout += IsPlain(c) ? '#' : IsHalf(c) ? '@' : '.';
      layout += r + 1 < rows.size() ? '-' : '/';
    }
  }
  return layout + "z";
}

BoardTest::BoardTest(std::uint64_t seed) : harness({1280, 720}, seed) {
  RegisterBoardResources(engine().resources());
  engine().CreateObject("MjMast");
  scripts = &engine().CreateObject("Scripts");
  board = &scripts->AddComponent<MakeCube>();
  Step();  // the board's scene starts
}

void BoardTest::LoadBoard(const Layers& layers) {
  // Comes first because the loop below reads childCubeObjLoc to find the occupied cells.
  board->CopyLevelBuffer(LayoutOf(layers), MakeCube::kGridZ);
  // Faces in the order the tiles are created: layer, then row from the bottom, then column.
  int n = 0;
  for (int z = 0; z < MakeCube::DefMaxZ; ++z)
    for (int y = 1; y < MakeCube::DefMaxY; ++y)
      for (int x = 1; x < MakeCube::DefMaxX; ++x) {
        if (board->childCubeObjLoc(x, y, z) == 0) continue;
        // The grid counts rows from the bottom and columns from 1, the drawing from the top and
        // from 0: y = DefMaxY - 1 is the first row written.
        const char c = layers[static_cast<std::size_t>(z)][static_cast<std::size_t>(MakeCube::DefMaxY - y - 1)]
                             [static_cast<std::size_t>(x - 1)];
        // 'C' and 'c' both give face 3; only the layout tells plain from half-step.
        board->TabDefBuf[static_cast<std::size_t>(n++)] = IsPlain(c) ? c - 'A' + 1 : c - 'a' + 1;
      }
  PlayStatics::CardAmount = MakeCube::CardDefAmount;
  board->CreateCube();
  board->CreateMaskCube();
  // Tiles rest in their cells.
  for (int z = 0; z < MakeCube::DefMaxZ; ++z)
    for (int y = 1; y < MakeCube::DefMaxY; ++y)
      for (int x = 1; x < MakeCube::DefMaxX; ++x)
        if (core::GameObject* tile = TileAt({x, y, z})) {
          tile->transform().SetPosition(board->CellPosition(x, y, z));
          // With the start of the motion equal to its goal, a tile has no distance to travel.
          board->childCubeObjOrgPos(x, y, z) = board->CellPosition(x, y, z);
        }
}

core::GameObject* BoardTest::TileAt(TileCell c) const {
  // Tile numbers start at 1, so an empty cell, which holds -1, gives null.
  const int number = board->childCubeObjIdx.Get(c.x, c.y, c.z, -1);
  return number >= 1 ? board->childCubeObj[static_cast<std::size_t>(number)] : nullptr;
}

std::string BoardTest::NameAt(TileCell c) const {
  const core::GameObject* tile = TileAt(c);
  return tile ? tile->name() : std::string("no tile");
}

int BoardTest::LiveObjectsNamed(std::string_view name) {
  int count = 0;
  for (const core::GameObject* object : engine().Objects())
    if (object->name() == name) ++count;
  return count;
}

}  // namespace tessera::board_test
