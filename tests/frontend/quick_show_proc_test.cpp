// The level preview: what it reads from a layout (its own last-measure
// extents), where it puts the blocks, that it builds and removes only what it
// is asked to, and that its camera circles the focus point.

#include <gtest/gtest.h>

#include <string>

#include "board/levels/layout_reader.h"
#include "board/levels/level_catalogue.h"
#include "frontend/frontend_resources.h"
#include "frontend/quick_show_proc.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/rendering.h"
#include "tests/support/headless.h"

namespace {

using core::vec3;
using tessera::QuickShowProc;

struct Preview {
  explicit Preview(vec3 focusAt = {2.0f, 1.0f, 0.5f}) {
    core::Engine& e = h.engine();
    tessera::RegisterFrontendResources(e.resources());
    mast = &e.CreateObject("MjMast");
    focus = &e.CreateObject("Focus");
    focus->transform().SetPosition(focusAt);
    camera = &e.CreateObject("L1 Camera");
    camera->AddComponent<core::Camera>().cullingMask = 1u << 3;
    proc = &camera->AddComponent<QuickShowProc>(focus);
    h.Step();
  }
  int MastChildren() const { return static_cast<int>(mast->children().size()); }
  // The block standing where the preview's formulas put the cell, if any.
  const core::GameObject* BlockAt(vec3 offset) const {
    for (const core::GameObject* tile : mast->children())
      if (core::Approximately(tile->transform().position(), proc->TarPos + offset)) return tile;
    return nullptr;
  }

  testing_support::Headless h;
  core::GameObject* mast = nullptr;
  core::GameObject* focus = nullptr;
  core::GameObject* camera = nullptr;
  QuickShowProc* proc = nullptr;
};

// Classic 0 is regular, so both readings agree; classic 6, 180 and 244 have
// a longest row that is not the last one closed by '-', so the preview is one
// column narrower than the board and its blocks sit half a column further +x.
TEST(QuickShowProc, ReadsTheLastMeasuresAndBuildsEveryTileWhereTheFormulasSay) {
  const struct {
    int level;
    int defMaxX, defMaxY, defMaxZ, tiles;
    int boardDefMaxX;
    int column, rowFromTop, layer;  // a tile of the level
    vec3 offset;                    // its place from the focus point
  } cases[] = {
      {0, 8, 9, 2, 64, 8, 1, 1, 0, {-0.81f, 0.999f, 0.07f}},
      // Column 1 at -0.675 here; with the board's width of 8 it would be at -0.81.
      {6, 7, 8, 4, 126, 8, 1, 1, 0, {-0.675f, 0.729f, 0.07f}},
      {180, 12, 0, 0, 0, 13, 0, 0, 0, {}},
      {244, 12, 0, 0, 0, 13, 0, 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("classic " + std::to_string(c.level));
    Preview p;
    p.proc->CreateLevel(c.level);
    const auto board = tessera::levels::ReadLayout(tessera::levels::ClassicLayout(c.level));
    EXPECT_EQ(p.proc->DefMaxX, c.defMaxX);
    EXPECT_EQ(board.DefMaxX, c.boardDefMaxX);
    EXPECT_EQ(p.proc->CardDefAmount, board.CardDefAmount);
    EXPECT_EQ(p.proc->tileCount(), board.CardDefAmount) << "every tile is built";
    EXPECT_EQ(p.MastChildren(), board.CardDefAmount);
    if (c.tiles == 0) continue;
    EXPECT_EQ(p.proc->DefMaxY, c.defMaxY);
    EXPECT_EQ(p.proc->DefMaxZ, c.defMaxZ);
    EXPECT_EQ(p.proc->CardDefAmount, c.tiles);
    EXPECT_EQ(p.proc->childCubeObjLoc(c.column, c.rowFromTop, c.layer), '#');
    const core::GameObject* block = p.BlockAt(c.offset);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(core::Approximately(block->transform().eulerAngles(), {0, 0, 0}));
    const auto* renderer = block->GetComponent<core::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->layer, 1u << 3) << "drawn by its own camera only";
  }
}

TEST(QuickShowProc, NothingForAnEmptyPlaceAndRemovingTwiceDestroysNothingMore) {
  Preview p;
  p.proc->CreateLevel(-1);
  p.h.Step();
  EXPECT_EQ(p.MastChildren(), 0);
  EXPECT_EQ(p.proc->CardDefAmount, 0);

  p.proc->CreateLevel(0);
  p.h.Step();
  ASSERT_EQ(p.MastChildren(), 64);
  const std::size_t objects = p.h.engine().objectCount();
  p.proc->CreateLevel(-1);  // an empty place neither builds nor removes
  p.h.Step();
  EXPECT_EQ(p.h.engine().objectCount(), objects);
  EXPECT_EQ(p.proc->tileCount(), 64);
  EXPECT_EQ(p.proc->DefMaxX, 8);

  EXPECT_EQ(p.camera->SendMessage("RemoveCube", 0), 1);
  p.h.Step();
  EXPECT_EQ(p.MastChildren(), 0);
  EXPECT_EQ(p.h.engine().objectCount(), objects - 64);
  p.camera->SendMessage("RemoveCube", 0);
  p.h.Step();
  EXPECT_EQ(p.h.engine().objectCount(), objects - 64);
  EXPECT_EQ(p.proc->tileCount(), 0);

  // Past the catalogue the tables hold the empty layout.
  p.camera->SendMessage("CreateLevel", 250);
  EXPECT_EQ(p.proc->DefMaxZ, 0);
  EXPECT_EQ(p.proc->tileCount(), 0);
}

// Rows, rows per layer and layers beyond the grid are dropped, never written
// or read past it; an unterminated layout builds nothing.
std::string Repeat(const std::string& part, int times, const std::string& joint = "") {
  std::string out;
  for (int i = 0; i < times; ++i) out += (i ? joint : "") + part;
  return out;
}

TEST(QuickShowProc, LayoutsBeyondItsGridStayInBounds) {
  const struct {
    const char* what;
    std::string layout;
    int defMaxX, defMaxY, defMaxZ, built;
  } cases[] = {
      // Columns 1..19 of 3 rows in 2 layers.
      {"25 columns", Repeat(Repeat(std::string(25, '#'), 3, "-") + "/", 2) + "z", 26, 4, 2, 19 * 3 * 2},
      // The 19 rows nearest the bottom of one layer of 2 columns.
      {"22 rows", Repeat("##", 22, "-") + "/z", 3, 23, 1, 19 * 2},
      // Layers 0..12.
      {"14 layers", Repeat("#-#/", 14) + "z", 2, 3, 14, 13 * 2},
      {"more tiles than slots", Repeat(Repeat(std::string(19, '#'), 19, "-") + "/", 2) + "z", 20, 20, 2, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Preview p;
    p.proc->CopyLevelBuffer(c.layout);
    EXPECT_EQ(p.proc->DefMaxX, c.defMaxX);
    EXPECT_EQ(p.proc->DefMaxY, c.defMaxY);
    EXPECT_EQ(p.proc->DefMaxZ, c.defMaxZ);
    p.proc->CreateCube();
    EXPECT_EQ(p.proc->tileCount(), c.built);
    p.camera->SendMessage("RemoveCube", 0);
    EXPECT_EQ(p.proc->tileCount(), 0);

    p.proc->CopyLevelBuffer("###-###/");  // no 'z'
    EXPECT_EQ(p.proc->DefMaxZ, 0);
    EXPECT_TRUE(p.proc->childCubeObjLoc == QuickShowProc::LocGrid{}) << "the grid was cleared";
    p.proc->CreateCube();
    EXPECT_EQ(p.proc->tileCount(), 0);
  }
}

// A block boxed in by blocks of its own kind on four sides and on top never
// shows from the camera's 45 degrees: it is built but not drawn. One shifted
// half a column, or a missing neighbour, leaves it in view.
TEST(QuickShowProc, OnlyBlocksThatCanBeSeenAreDrawn) {
  const struct {
    const char* layout;
    int built, drawn;
  } cases[] = {
      {"###-###-###/###-###-###/z", 18, 17},  // the middle of the base
      {"###-###-###/###-#@#-###/z", 18, 18},  // a half-step block on top of it
      {"###-###-###/###-#.#-###/z", 17, 17},  // nothing on top of it
      {"###-#@#-###/###-###-###/z", 18, 18},  // it is a half-step block among whole ones
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    Preview p;
    p.proc->CopyLevelBuffer(c.layout);
    p.proc->CreateCube();
    EXPECT_EQ(p.proc->tileCount(), c.built);
    EXPECT_EQ(p.proc->drawnTileCount(), c.drawn);
  }
  Preview largest;
  largest.proc->CreateLevel(196);
  EXPECT_EQ(largest.proc->tileCount(), 256);
  EXPECT_LT(largest.proc->drawnTileCount(), 256 - 40);
}

TEST(QuickShowProc, TheCameraLooksUpAtTheFocusPointAndCirclesItTenDegreesASecond) {
  Preview p;
  const vec3 focus = p.proc->TarPos;
  EXPECT_TRUE(core::Approximately(focus, {2.0f, 1.0f, 0.5f}));
  core::Transform& camera = p.camera->transform();
  // Placed on creation, then one frame of turning.
  const float turned = 10.0f * p.h.dt();
  const auto expected = [&](float degrees) { return focus + core::AngleAxis(degrees, core::kForward) * QuickShowProc::kCameraOffset; };
  EXPECT_LT(glm::distance(camera.position(), expected(turned)), 1e-4f);

  p.proc->CreateLevel(0);
  p.h.StepSeconds(1.0f);
  EXPECT_LT(glm::distance(camera.position(), expected(turned + 10.0f)), 1e-3f) << "building does not disturb the turn";
  EXPECT_LT(glm::distance(glm::normalize(focus - camera.position()), camera.forward()), 1e-4f) << "still looking at it";
  EXPECT_NEAR(camera.position().z, focus.z - 2.75f, 1e-4f);
}

}  // namespace
