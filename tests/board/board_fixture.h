#pragma once
// A board on the headless harness: the objects "MjMast" and "Scripts" with
// MakeCube, the board's resources registered and its scene started.
//
// Small boards are written as layers of rows, top row first, one character per
// column: '.' empty, 'A'..'Y' a tile with face 1..25, 'a'..'y' a half-step tile
// with that face. LoadBoard places them without dealing, so tests know which
// tile lies where.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "board/make_cube.h"
#include "board/tile_name.h"
#include "platform/core/game_object.h"
#include "tests/support/headless.h"

namespace tessera::board_test {

using Layers = std::vector<std::vector<std::string>>;

class BoardTest : public ::testing::Test {
 protected:
  explicit BoardTest(std::uint64_t seed = 1);

  core::Engine& engine() { return harness.engine(); }
  void Step(int frames = 1) { harness.Step(frames); }
  void StepSeconds(float seconds) { harness.StepSeconds(seconds); }
  void Send(std::string_view method, int value) { scripts->SendMessage(method, value); }
  void Pick(std::string_view name) { scripts->SendMessage("SeledObject", name); }

  // Places the tiles of `layers` (see above) and the markers, as a level start
  // would, but keeps the faces where they are written and does not deal.
  void LoadBoard(const Layers& layers);
  // The cell of column `column`, row `row` counted from the top from 1, layer `layer`.
  TileCell Cell(int column, int row, int layer) const { return {column, MakeCube::DefMaxY - row, layer}; }
  core::GameObject* TileAt(TileCell c) const;
  std::string NameAt(TileCell c) const;
  void PickCell(TileCell c) { Pick(NameAt(c)); }
  int Face(TileCell c) const { return board->childCubeObjType(c.x, c.y, c.z); }
  int Number(TileCell c) const { return board->childCubeObjIdx(c.x, c.y, c.z); }
  bool Free(TileCell c) const { return board->CheckOneCanbeSelect(c.x, c.y, c.z, 0); }
  int LiveObjectsNamed(std::string_view name);

  testing_support::Headless harness;
  core::GameObject* scripts = nullptr;
  MakeCube* board = nullptr;
};

// The layout string of `layers`, with tiles as '#' and '@'.
std::string LayoutOf(const Layers& layers);

}  // namespace tessera::board_test
