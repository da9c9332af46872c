// Level start, tile placement and faces.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "board/board_resources.h"
#include "board/theme_materials.h"
#include "progress/selection_statics.h"
#include "platform/core/engine.h"
#include "platform/core/physics.h"
#include "platform/core/rendering.h"
#include "tests/board/board_fixture.h"

namespace tessera::board_test {
namespace {

void ExpectNear(core::vec3 actual, core::vec3 expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.z, expected.z);
}

using LevelStart = BoardTest;

// The DefMax values are exclusive upper bounds: tiles occupy columns 1 to 7, rows 1 to 8 and
// layers 0 to 1, giving 8, 9 and 2.
TEST_F(LevelStart, ClassicFirstLevelPlacesTilesAndMarkers) {
  Send("Start0", 0);
  EXPECT_EQ(MakeCube::CardDefAmount, 64);
  EXPECT_EQ(MakeCube::DefMaxX, 8);
  EXPECT_EQ(MakeCube::DefMaxY, 9);
  EXPECT_EQ(MakeCube::DefMaxZ, 2);
  EXPECT_EQ(PlayStatics::DefMaxX, 8);
  EXPECT_EQ(PlayStatics::DefMaxY, 9);
  EXPECT_EQ(PlayStatics::DefMaxZ, 2);
  EXPECT_EQ(PlayStatics::CardAmount, 64);
  EXPECT_TRUE(harness.LogHas("LA = 64"));
  // The start only schedules the deal. The tiles exist now, but their faces are assigned when this
  // 0.01 s timer runs out in a later step.
  EXPECT_FLOAT_EQ(MakeCube::RepTime, 0.01f);

  struct Placed {
    TileCell cell;
    int number;
    const char* name;
    core::vec3 resting, created;
  };
  // Columns are 0.26 apart, rows 0.28, and a higher layer is 0.115 nearer the viewer. Column 1 of
  // width 8 lies at (1 - 4) * 0.26 = -0.78. Tiles are created 2 units higher and 2 units nearer
  // than they rest: y -0.756 becomes 1.244 and z 0.115 becomes -1.885.
  const Placed cases[] = {
      {{1, 2, 0}, 1, "MJ:0:1:2:0", {-0.78f, -0.756f, 0.115f}, {-0.78f, 1.244f, -1.885f}},
      {{1, 8, 0}, 0, nullptr, {-0.78f, 0.924f, 0.115f}, {-0.78f, 2.924f, -1.885f}},
      {{7, 8, 1}, 64, "MJ:63:7:8:1", {0.78f, 0.924f, 0.0f}, {0.78f, 2.924f, -2.0f}},
  };
  for (const Placed& p : cases) {
    SCOPED_TRACE(std::to_string(p.cell.x) + "," + std::to_string(p.cell.y) + "," + std::to_string(p.cell.z));
    ExpectNear(board->CellPosition(p.cell.x, p.cell.y, p.cell.z), p.resting);
    core::GameObject* tile = TileAt(p.cell);
    ASSERT_NE(tile, nullptr);
    ExpectNear(tile->transform().position(), p.created);
    ExpectNear(board->childCubeObjOrgPos(p.cell.x, p.cell.y, p.cell.z), p.created);
    EXPECT_EQ(tile->parent(), engine().Find("MjMast"));
    // A null name marks a row whose tile number is left unchecked. In the named rows the name
    // carries the number minus one, so tile 64 is called MJ:63.
    if (p.name) {
      EXPECT_EQ(Number(p.cell), p.number);
      EXPECT_EQ(tile->name(), p.name);
    }
  }

  for (const char* marker : {"MJMask0", "MJMask1"}) {
    core::GameObject* object = nullptr;
    // The search relies on Objects() listing inactive objects too, since the marker is expected to
    // be switched off.
    for (core::GameObject* o : engine().Objects())
      if (o->name() == marker) object = o;
    ASSERT_NE(object, nullptr) << marker;
    EXPECT_FALSE(object->activeSelf());
    // This is the resting place of cell (0, 0, 0), outside the occupied columns and rows: x is (0
    // - 4) * 0.26 = -1.04, and y is two rows below row 2, -0.756 - 0.56 = -1.316.
    ExpectNear(object->transform().position(), {-1.04f, -1.316f, 0.115f});
  }

  // Tile numbers: -1 one cell beyond the occupied range, 0 two cells beyond.
  EXPECT_EQ(board->childCubeObjIdx(8, 4, 0), -1);
  EXPECT_EQ(board->childCubeObjIdx(4, 9, 0), -1);
  EXPECT_EQ(board->childCubeObjIdx(4, 4, 2), -1);
  EXPECT_EQ(board->childCubeObjIdx(9, 4, 0), 0);
  EXPECT_EQ(board->childCubeObjIdx(4, 10, 0), 0);
  EXPECT_EQ(board->childCubeObjIdx(4, 4, 3), 0);
}

TEST_F(LevelStart, HalfStepTilesSitBetweenTheirColumns) {
  Send("Start0", 4);
  ASSERT_EQ(MakeCube::DefMaxX, 7);
  // With DefMaxX 7 the centre is at 3.5, so column 1 lies at (1 - 3.5) * 0.26 = -0.65 and column 2
  // at -0.39. The '@' tile in column 2 moves half a column left, to -0.39 - 0.13 = -0.52, midway
  // between the two.
  EXPECT_FLOAT_EQ(board->CaleLocPointX(1, 0, 0), -0.65f);
  EXPECT_FLOAT_EQ(board->CaleLocPointX(2, 0, 0), -0.39f);
  // Layer 1 holds the first half-step row, starting in column 2.
  EXPECT_EQ(board->childCubeObjLoc(2, 3, 1), '@');
  EXPECT_FLOAT_EQ(board->CellPosition(2, 3, 1).x, -0.52f);
  EXPECT_FLOAT_EQ(TileAt({2, 3, 1})->transform().position().x, -0.52f);
}

// DefMaxX is set by hand because the column position depends on it and no level is loaded here.
// For 8, column 4 is the centre; for 7, columns 3 and 4 lie at -0.13 and 0.13 and cancel out. A
// last argument of 1 shifts a column left by 0.13.
TEST_F(LevelStart, ColumnsAreCentredForEvenAndOddWidths) {
  MakeCube::DefMaxX = 8;
  EXPECT_FLOAT_EQ(board->CaleLocPointX(4, 0, 0), 0.0f);
  MakeCube::DefMaxX = 7;
  EXPECT_FLOAT_EQ(board->CaleLocPointX(3, 0, 0) + board->CaleLocPointX(4, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(board->CaleLocPointX(4, 0, 1), board->CaleLocPointX(3, 0, 0) + 0.13f);
}

TEST_F(LevelStart, ChallengeStart) {
  Send("Start1", 0);
  EXPECT_EQ(MakeCube::CardDefAmount, 40);
  EXPECT_EQ(PlayStatics::CardAmount, 40);
  EXPECT_TRUE(harness.LogHas("LB = 40"));
  EXPECT_EQ(LiveObjectsNamed("MJMask0"), 1);
}

TEST_F(LevelStart, EmptyEntryStartsAnEmptyBoard) {
  // The flag is raised beforehand so that the check below proves the start clears it.
  MakeCube::FinalFlag = true;
  Send("Start0", 250);
  EXPECT_FALSE(MakeCube::FinalFlag);
  EXPECT_EQ(MakeCube::CardDefAmount, 0);
  // With no tiles the bounds leave loops from column 1, row 1 and layer 0 with nothing to visit.
  EXPECT_EQ(MakeCube::DefMaxX, 1);
  EXPECT_EQ(MakeCube::DefMaxY, 1);
  EXPECT_EQ(MakeCube::DefMaxZ, 0);
  EXPECT_EQ(PlayStatics::CardAmount, 0);
  EXPECT_TRUE(harness.LogHas("LA = 0"));
  EXPECT_EQ(board->childCubeObj[1], nullptr);
  // The deal finds nothing to deal and the board stays quiet.
  Step(3);
  EXPECT_EQ(harness.LogCount("MaskCanbeSelect  "), 120);
  // Both timers must have run out, so neither another check nor another deal is pending on the
  // empty board.
  EXPECT_LE(board->MaskCanbeSelectTime, 0);
  EXPECT_LE(MakeCube::RepTime, 0);
}

// Eleven layers of two: the grids hold ten, so the top layer is never created
// and must not be counted, or the board could never be cleared.
TEST_F(LevelStart, LayoutCutToTheGridsCountsOnlyItsCreatedTiles) {
  // Eleven layers would give 22 tiles. The layer bound stops at kMaxDefMaxZ, leaving layers 0 to 9
  // and 20 tiles.
  LoadBoard(Layers(11, {"AA", ".."}));
  EXPECT_EQ(MakeCube::DefMaxZ, MakeCube::kMaxDefMaxZ);
  EXPECT_EQ(MakeCube::CardDefAmount, 20);
  EXPECT_EQ(PlayStatics::CardAmount, 20);
  // Clearing goes from the top down because a covered tile cannot be picked. The two tiles of a
  // layer form a pair, and the step lets the check after the removal run before the next pick.
  for (int layer = 9; layer >= 0; --layer) {
    PickCell(Cell(1, 1, layer));
    PickCell(Cell(2, 1, layer));
    Step();
  }
  EXPECT_EQ(PlayStatics::CardAmount, 0);
  // The finish flag follows the last pair by about half a second, so this wait goes just past it.
  StepSeconds(0.6f);
  EXPECT_TRUE(MakeCube::FinalFlag);
}

// ---------------------------------------------------------------- faces

using Faces = BoardTest;

TEST_F(Faces, DealtSequenceHoldsWholeQuads) {
  struct Case {
    int amount;
    int faces;                       // different codes
    std::map<int, int> facesByCount;  // tiles per code -> how many codes
  };
  // Tiles are dealt in fours while they last: 54 is 13 fours and one pair. Once all 34 codes are
  // used, further fours repeat codes: 260 is 34 fours plus 31 more, so 31 codes reach 8 tiles and
  // 3 stay at 4.
  const Case cases[] = {
      {64, 16, {{4, 16}}},
      {54, 14, {{4, 13}, {2, 1}}},
      {136, 34, {{4, 34}}},
      {260, 34, {{8, 31}, {4, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    board->SetLevel0(c.amount);
    EXPECT_EQ(PlayStatics::CardAmount, c.amount);
    std::map<int, int> perCode;
    for (int i = 0; i < c.amount; ++i) {
      const int code = board->TabDefBuf[static_cast<std::size_t>(i)];
      EXPECT_GE(code, 1);
      EXPECT_LE(code, 34);
      ++perCode[code];
    }
    std::map<int, int> byCount;
    // Turning the tally round, from tiles per code to codes per tally, keeps the expectation
    // independent of which codes the random deal chose.
    for (const auto& [code, count] : perCode) ++byCount[count];
    EXPECT_EQ(static_cast<int>(perCode.size()), c.faces);
    EXPECT_EQ(byCount, c.facesByCount);
  }
  // A nonzero amount is planted first, so the zero must come from SetLevel0 itself.
  PlayStatics::CardAmount = 5;
  board->SetLevel0(0);
  EXPECT_EQ(PlayStatics::CardAmount, 0);
}

TEST(ThemeMaterials, NamesAndPathsPerTheme) {
  struct Case {
    int theme, face;
    const char* path;
  };
  // Face codes start at 1. Theme 0 names go in groups of four: face 34 is index 33, group 9,
  // member 1, hence gm_09_01. The remaining rows cover faces 0 and 35, outside the dealt range,
  // and themes 7 and -1, which give the same paths as theme 0.
  const Case cases[] = {
      {1, 1, "Materials/Fruit/frb_apple"},       {1, 34, "Materials/Fruit/frb_pomegranate"},
      {0, 34, "Materials/Dimand/gm_09_01"},      {0, 1, "Materials/Dimand/gm_01_00"},
      {0, 5, "Materials/Dimand/gm_02_00"},       {2, 1, "Materials/Oracle/Orpng_c1"},
      {2, 34, "Materials/Oracle/Orpng_c34"},     {3, 9, "Materials/Plant/plant_mat_09"},
      {3, 0, "Materials/Plant/plant_mat_35"},    {1, 35, "Materials/Fruit/frb_pomelo"},
      {7, 1, "Materials/Dimand/gm_01_00"},       {-1, 34, "Materials/Dimand/gm_09_01"},
  };
  for (const Case& c : cases) EXPECT_EQ(themes::FaceMaterialPath(c.theme, c.face), c.path) << c.theme << " " << c.face;

  EXPECT_EQ(themes::TabDimandMats.back(), "gm_17_03");
  EXPECT_EQ(themes::TabFruitMats.back(), "frb_yellow_cherry_tomato");
  EXPECT_EQ(themes::TabOracleMats.back(), "Orpng_c36");
  EXPECT_EQ(themes::TabPlantMats.back(), "plant_mat_36");
  // The tables are longer than the 34 codes a deal uses, and the full lists are counted here; the
  // gm names alone make 17 groups of 4, or 68.
  EXPECT_EQ(themes::AllFaceMaterialPaths().size(), 68u + 44u + 36u + 36u);
}

TEST(BoardResources, TemplatesAndFaceMaterials) {
  testing_support::Headless harness;
  core::Engine& engine = harness.engine();
  RegisterBoardResources(engine.resources());
  for (const std::string& path : themes::AllFaceMaterialPaths()) {
    const core::Material* material = engine.resources().FindMaterial(path);
    ASSERT_NE(material, nullptr) << path;
    EXPECT_EQ(material->texture, path + ".png");
  }

  core::GameObject* tile = engine.Instantiate("GemBox/GM_Base", {0, 0, 5}, core::EulerToQuat({0, 180, 0}));
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(tile->GetComponent<core::BoxCollider>(), nullptr);
  // The board paints a tile by the first letter of its part names, so the template needs at least
  // one part of either kind.
  int faceParts = 0, otherParts = 0;
  for (const core::GameObject* part : tile->children()) {
    ASSERT_NE(part->GetComponent<core::MeshRenderer>(), nullptr) << part->name();
    (part->name()[0] == 'M' ? faceParts : otherParts)++;
  }
  EXPECT_GE(faceParts, 1);
  EXPECT_GE(otherParts, 1);

  // Only the tile stops a ray: markers and the effect in front of it do not.
  for (const char* path : {"MjboxMask", "MjboxHint", "Playing/MyShockwave"}) {
    // At z 4.9 these objects stand between the ray's origin and the tile at z 5. A collider on one
    // of them, or on a child, would take the hit instead of the tile.
    core::GameObject* object = engine.Instantiate(path, {0, 0, 4.9f}, core::EulerToQuat({0, 0, 0}));
    ASSERT_NE(object, nullptr) << path;
    EXPECT_EQ(object->GetComponentInChildren<core::BoxCollider>(), nullptr) << path;
  }
  const auto hit = core::Raycast(engine, core::Ray{{0, 0, 0}, {0, 0, 1}}, 100.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object, tile);
  EXPECT_EQ(engine.resources().FindTemplate("Playing/MyShockwave") != nullptr, true);
}

// A tile whose parts are named otherwise: only parts beginning with a capital M get the face.
class PaintedParts : public BoardTest {
 protected:
  // The replacement template must be registered before LoadBoard creates tiles, and the two
  // materials before the template runs, because it looks them up while building a tile.
  PaintedParts() {
    SelectionStatics::SelStyle = 1;
    for (const char* path : {"Test/Keep", "Test/Second"}) {
      core::Material material;
      material.path = path;
      engine().resources().AddMaterial(material);
    }
    engine().resources().AddTemplate("GemBox/GM_Base", [](core::GameObject& root) {
      core::Engine& e = root.engine();
      for (const char* name : {"MFace", "Mback", "mSmall", "body"}) {
        auto& renderer = e.CreateObject(name, &root).AddComponent<core::MeshRenderer>();
        // Two material slots show that painting replaces the first and leaves the second alone.
        renderer.materials = {e.resources().FindMaterial("Test/Keep"), e.resources().FindMaterial("Test/Second")};
      }
    });
  }
};

TEST_F(PaintedParts, OnlyCapitalMPartsShowTheFaceInTheChosenTheme) {
  // The theme is read when the board's scene starts.
  board->OnStart();
  LoadBoard({{"A.K.", "...."}});
  const core::GameObject* tile = TileAt(Cell(3, 1, 0));
  ASSERT_NE(tile, nullptr);
  for (const core::GameObject* part : tile->children()) {
    const auto& materials = part->GetComponent<core::MeshRenderer>()->materials;
    ASSERT_EQ(materials.size(), 2u);
    // The capital letter alone decides: Mback is painted along with MFace, while mSmall and body
    // keep their material.
    const bool painted = part->name()[0] == 'M';
    EXPECT_EQ(materials[0]->path, painted ? "Materials/Fruit/frb_green_apple" : "Test/Keep") << part->name();
    EXPECT_EQ(materials[1]->path, "Test/Second") << part->name();
  }
}


// A seed is a game: these deals must come out the same with every standard
// library and on every platform, so they are pinned here.
class SeededBoard : public BoardTest {
 public:
  explicit SeededBoard(std::uint64_t seed) : BoardTest(seed) {}
  // The empty body makes the fixture a concrete class that a test can construct directly.
  // GoogleTest does not call SetUp on such an object, so the board must be ready once the
  // constructor returns.
  void TestBody() override {}

  // Face codes of the level's first deal in walk order (layer, row, column).
  std::string FirstDealFaces(const char* start, int level) {
    scripts->SendMessage(start, level);
    Step();  // the deal
    // A space follows every code, including the last, so the pinned strings end in one too.
    // Changing the walk order would break them even if the deal stayed the same.
    std::string faces;
    for (int z = 0; z < MakeCube::DefMaxZ; ++z)
      for (int y = 1; y < MakeCube::DefMaxY; ++y)
        for (int x = 1; x < MakeCube::DefMaxX; ++x)
          if (board->Occupied(x, y, z)) faces += std::to_string(board->childCubeObjType(x, y, z)) + " ";
    return faces;
  }
};

TEST(SeededDeals, OneSeedAlwaysDealsTheSameGame) {
  // Seeds 1 and 2 share a level, so their differing strings show that the seed drives the deal.
  // Changing how many random numbers are drawn, or in what order, can alter these strings.
  const struct {
    std::uint64_t seed;
    const char* start;
    int level;
    const char* faces;
  } cases[] = {
      {1, "Start0", 0,
       "29 2 9 15 17 4 17 10 14 2 5 18 11 11 1 18 9 1 10 8 26 11 17 4 5 8 34 26 29 26 15 10 34 15 10 34 "
       "1 2 8 4 34 11 15 9 17 29 18 22 5 5 9 29 22 26 22 14 4 8 2 1 22 14 14 18 "},
      {2, "Start0", 0,
       "10 12 25 14 34 18 31 29 19 34 23 12 32 21 23 14 16 10 19 5 11 5 25 32 21 32 10 11 14 11 31 25 28"
       " 25 29 31 21 5 16 18 18 5 31 28 12 23 23 18 16 34 21 34 28 29 12 10 11 19 16 29 28 32 19 14 "},
      {1, "Start1", 7,
       "1 29 34 2 10 4 18 15 18 10 10 9 1 10 22 15 18 22 29 1 9 17 14 14 17 8 34 15 2 2 8 34 4 8 15 34 9"
       " 17 17 2 1 29 9 4 18 22 8 4 22 29 "},
  };
  // Each case builds its own temporary board, so its random sequence starts afresh from the seed
  // and does not continue from the previous case.
  for (const auto& c : cases)
    EXPECT_EQ(SeededBoard(c.seed).FirstDealFaces(c.start, c.level), c.faces) << "seed " << c.seed << " " << c.start << " " << c.level;
}

}  // namespace
}  // namespace tessera::board_test
