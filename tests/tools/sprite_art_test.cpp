// The UI sprites: the table made from the recipe lines registers every sprite the
// screens ask for, each baked at its registered size with a border that fits;
// and the recipe reader refuses bad sprite lines and shapes, naming where.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "assets/art_catalog.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "tools/baker/raster.h"
#include "tools/baker/recipe_file.h"

namespace {

namespace fs = std::filesystem;

// Registers the art as the game does, then checks it from two sides: each path in the list must be
// registered, and each recipe with a sprite path must have a registered sprite whose PNG in the
// asset folder agrees with it. Nothing is drawn here, so the assets have to be baked before the
// test runs.
TEST(SpriteArt, EveryRegisteredSpriteIsBakedAtItsSize) {
  IMG_Init(IMG_INIT_PNG);
  core::Log log;
  core::Resources resources(log);
  art::RegisterArt(resources);
  // The screens built beside this art use these paths as they are.
  const char* wanted[] = {
      "MenuSprite/background", "MenuSprite/logo", "MenuSprite/logo_zh", "MenuSprite/help", "MenuSprite/help_zh",
      "MenuSprite/pb_classic", "MenuSprite/pb_classic1", "MenuSprite/pb_challenge", "MenuSprite/pb_challenge1",
      "MenuSprite/pb_help", "MenuSprite/pb_help1", "MenuSprite/pb_classic_zh", "MenuSprite/pb_classic_zh1",
      "MenuSprite/pb_challenge_zh", "MenuSprite/pb_challenge_zh1", "MenuSprite/pb_help_zh", "MenuSprite/pb_help_zh1",
      "MenuSprite/style_gm", "MenuSprite/style_gm1", "MenuSprite/style_fruit", "MenuSprite/style_fruit1",
      "MenuSprite/style_symble", "MenuSprite/style_symble1", "MenuSprite/style_stm", "MenuSprite/style_stm1",
      "UI/Backdrop", "UI/ButtonLeft", "UI/ButtonLeftPressed", "UI/ButtonRight", "UI/ButtonRightPressed",
      "UI/ButtonRandom", "UI/ButtonRandomPressed", "UI/CellFrame", "UI/CaptionPlate", "UI/TitlePlate",
      "Ladder/CellOpen", "Ladder/CellOpenPressed", "Ladder/CellLocked", "Ladder/Lock", "Ladder/CellDone",
      "Ladder/CellDonePressed", "Ads/BannerClassic", "Ads/BannerChallenge", "Ads/BannerThemes", "Ads/CardChallenge",
      "Ads/CardThemes", "Ads/CardTip", "Ads/Close", "Ads/ClosePressed", "Ads/Banner", "Ads/Interstitial",
      "Icon/tessera", "UI/TopBar", "UI/ButtonHint", "UI/Panel"};
  // EXPECT rather than ASSERT, so one run reports all the missing paths.
  for (const char* path : wanted) EXPECT_TRUE(resources.HasSprite(path)) << path;

  std::vector<baker::Picture> pictures;
  std::string error;
  ASSERT_TRUE(baker::LoadUiRecipes(TESSERA_UI_RECIPES, pictures, error)) << error;
  int sprites = 0;
  for (const baker::Picture& p : pictures) {
    // Pictures made by an image line have no sprite path, so there is no registered sprite to
    // compare them with.
    if (p.spritePath.empty()) continue;
    ++sprites;
    const core::Sprite* sprite = resources.FindSprite(p.spritePath);
    // This has to stop the test, because the sprite is dereferenced just below.
    ASSERT_NE(sprite, nullptr) << p.spritePath;
    baker::Image image;
    ASSERT_TRUE(baker::LoadPng(std::string(TESSERA_ASSET_DIR) + "/" + sprite->texture, image, error)) << error;
    EXPECT_EQ(core::vec2(image.width, image.height), sprite->size) << p.spritePath;
    const core::vec4 b = sprite->border;
    // x and z are the left and right border, y and w the bottom and top. The strict comparison
    // keeps at least a sliver of middle to stretch: borders of 8 and 8 pass on a width of 64,
    // while 32 and 32 would fail.
    EXPECT_LT(b.x + b.z, sprite->size.x) << p.spritePath;
    EXPECT_LT(b.y + b.w, sprite->size.y) << p.spritePath;
    // A recipe whose drawing went astray (drawn outside, all transparent) shows up here.
    float ink = 0;
    for (const auto& px : image.pixels) ink += px.w;
    // The summed alpha has to exceed 5% of the pixel count. With alpha from 0 to 1, a 64 by 32
    // sprite has 2048 pixels and needs a sum above 102.4.
    EXPECT_GT(ink, 0.05f * static_cast<float>(image.pixels.size())) << p.spritePath << " is almost empty";
  }
  // Guards against a loop that passes because the recipes gave it few pictures or none; the bound
  // grows with the list above.
  EXPECT_GE(sprites, static_cast<int>(std::size(wanted)));
}

// The name serves both as part of a folder name and as the GoogleTest case name, so it must be
// unique and hold only letters, digits or underscores.
struct BadRecipe {
  const char* name;
  const char* text;
  const char* error;  // part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadRecipe. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const BadRecipe& recipe, std::ostream* out) { *out << recipe.name; }

class RecipeReader : public ::testing::TestWithParam<BadRecipe> {};

// Each case is one recipe folder with a.txt (and b.txt where given after "\f").
TEST_P(RecipeReader, RefusesWithWhereAndWhat) {
  // Each case has its own folder, so cases run in parallel do not disturb each other. It is
  // emptied first because a b.txt left by an interrupted run would be read as one more recipe.
  const fs::path folder = fs::path(testing::TempDir()) / (std::string("recipes_") + GetParam().name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::string text = GetParam().text;
  std::string second;
  // The second part is copied out before the resize cuts it off.
  if (const auto split = text.find('\f'); split != std::string::npos) {
    second = text.substr(split + 1);
    text.resize(split);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // recipes are loaded.
  std::ofstream(folder / "a.txt") << text;
  if (!second.empty()) std::ofstream(folder / "b.txt") << second;
  std::vector<baker::Picture> pictures;
  std::string error;
  EXPECT_FALSE(baker::LoadUiRecipes(folder, pictures, error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
  // This also holds for the two-file case: the repeated sprite is in b.txt, yet the message must
  // point back to the first one in a.txt.
  EXPECT_NE(error.find("a.txt:"), std::string::npos) << error;
  fs::remove_all(folder);
}

// Some cases turn on their numbers. SliceWithoutMiddle takes 50 + 50 from a width of 100, which
// leaves 0. MissingArgument gives four placement numbers and then a single argument, 5, so $1 is
// filled and $2 is not. The lambda at the end names each case after its recipe instead of its
// position.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecipeReader,
    ::testing::Values(BadRecipe{"PathAfterFile", "sprite UI/a.png UI/A 10 10\n", "the sprite path comes before the file"},
                      BadRecipe{"ZeroSize", "sprite UI/A UI/a.png 0 10\n", "bad size"},
                      BadRecipe{"ShortSlice", "sprite UI/A UI/a.png 10 10 slice 1 2 3\n", "sprite PATH FILE W H [slice L B R T]"},
                      BadRecipe{"SliceWithoutMiddle", "sprite UI/A UI/a.png 100 40 slice 50 10 50 10\n", "leaves no middle"},
                      BadRecipe{"FileOutsideAssets", "image ../a.png 10 10\n", "leaves the asset folder"},
                      BadRecipe{"NotPng", "image UI/a.bmp 10 10\n", "is not a .png file"},
                      BadRecipe{"UnknownShape", "\nsprite UI/A UI/a.png 10 10\n  use nothing 0 0 0 1\n", "no shape named 'nothing'"},
                      BadRecipe{"MissingArgument", "define dot\n  circle 0 0 $2 #ffffff\nenddef\nsprite UI/A UI/a.png 10 10\n  use dot 0 0 0 1 5\n",
                                "wants more arguments"},
                      BadRecipe{"ShapeLoop", "define loop\n  use loop 0 0 0 1\nenddef\nsprite UI/A UI/a.png 10 10\n  use loop 0 0 0 1\n",
                                "too deep"},
                      BadRecipe{"UnclosedDefine", "define dot\n  circle 0 0 1 #ffffff\n", "define without enddef"},
                      BadRecipe{"SpritePathTwice", "sprite UI/A UI/a.png 10 10\n\fsprite UI/A UI/b.png 10 10\n", "already made at"},
                      BadRecipe{"FileTwice", "sprite UI/A UI/a.png 10 10\nsprite UI/B UI/a.png 10 10\n", "already baked at"}),
    [](const ::testing::TestParamInfo<BadRecipe>& param) { return std::string(param.param.name); });

// This plain test can share the suite name because the parameterised cases are registered as
// Cases/RecipeReader.
TEST(RecipeReader, ExpandsShapesWithTheirArgumentsAndGrids) {
  const fs::path folder = fs::path(testing::TempDir()) / "recipes_good";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The text after "# a dot" must be dropped as a comment, while colours such as #ff0000, which
  // also start with that sign, must survive.
  std::ofstream(folder / "a.txt") << "define dot   # a dot\n  circle 0 0 $1 $2\nenddef\n"
                                     "sprite UI/Dots UI/dots.png 64 32 slice 8 4 8 4\n"
                                     "  use dot 10 20 0 2 3 #ff0000\n  grid dot 0 0 5 6 2 2 1 #00ff00\n"
                                     "image Effects/x.png 8 8\n  picture UI/dots.png 0 0 100 100\n";
  std::vector<baker::Picture> pictures;
  std::string error;
  ASSERT_TRUE(baker::LoadUiRecipes(folder, pictures, error)) << error;
  ASSERT_EQ(pictures.size(), 2u);
  const baker::Picture& dots = pictures[0];
  EXPECT_EQ(dots.spritePath, "UI/Dots");
  EXPECT_EQ(dots.name, "UI/dots.png");
  EXPECT_EQ(dots.width, 64);
  EXPECT_EQ(dots.border, (std::array<int, 4>{8, 4, 8, 4}));
  // The four numbers after "use dot" become the push line, and the rest fill $1 and $2: 3 and
  // #ff0000. The grid starts at 0 0 with steps of 5 and 6, two each way, so it pushes at (0,0),
  // (5,0), (0,6) and (5,6), with x moving first.
  const std::vector<std::string> expected = {
      "push 10 20 0 2", "circle 0 0 3 #ff0000", "pop",                                //
      "push 0 0 0 1",   "circle 0 0 1 #00ff00", "pop", "push 5 0 0 1", "circle 0 0 1 #00ff00", "pop",
      "push 0 6 0 1",   "circle 0 0 1 #00ff00", "pop", "push 5 6 0 1", "circle 0 0 1 #00ff00", "pop"};
  EXPECT_EQ(dots.lines, expected);
  EXPECT_TRUE(pictures[1].spritePath.empty());
  // A picture drawn from another baked file must report that file's name.
  EXPECT_EQ(baker::PicturesRead(pictures[1].lines), std::vector<std::string>{"UI/dots.png"});
  fs::remove_all(folder);
}

}  // namespace
