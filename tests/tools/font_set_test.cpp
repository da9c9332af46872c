/*
 * Checks which font serves a character, that the large CJK fallback is opened only when a
 * character needs it and separately for each weight, and how the fallback's file and face index
 * are obtained from fontconfig. The fixture gives each test a fresh font set, so what one test
 * opens cannot satisfy another's checks on lazy opening. The last two tests need no font set and
 * call the fontconfig lookup and its parser directly.
 */
#include "tools/baker/font_set.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace baker {
namespace {

// The glyph baker's fonts come from Debian packages (fonts-dejavu-core, fonts-noto-cjk)
// that scripts/setup installs; without them these tests fail rather than skip.
class FontSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test uses a set that
    // failed to initialise.
    ASSERT_TRUE(fonts.Init(error)) << error;
  }
  // Turns a null font or a missing name into an empty string, so a failed lookup shows up as a
  // name mismatch instead of a crash.
  static std::string Family(TTF_Font* font) {
    const char* name = font ? TTF_FontFaceFamilyName(font) : nullptr;
    return name ? name : "";
  }
  FontSet fonts{32};
};

TEST_F(FontSetTest, LatinFromTheMainFontsWithoutOpeningTheCjkFont) {
  for (const bool bold : {false, true}) {
    EXPECT_EQ(fonts.For('L', bold), fonts.main(bold));
    EXPECT_EQ(fonts.For(U'\u00e9', bold), fonts.main(bold)) << "DejaVu has accented Latin";
  }
  EXPECT_EQ(Family(fonts.main(true)), "DejaVu Sans");
  // These come after all the lookups above, so they show that neither plain nor accented Latin
  // touched the fallback in either weight.
  EXPECT_FALSE(fonts.fallbackOpened(false));
  EXPECT_FALSE(fonts.fallbackOpened(true));
}

TEST_F(FontSetTest, ChineseFromTheSimplifiedChineseFaceOfTheSameWeight) {
  // Bold is asked for first and regular only further down; the check in between that the regular
  // fallback is still closed depends on this order.
  TTF_Font* bold = fonts.For(U'\u5173', true);  // 关
  ASSERT_NE(bold, nullptr);
  EXPECT_NE(bold, fonts.main(true));
  EXPECT_EQ(Family(bold), "Noto Sans CJK SC");
  EXPECT_EQ(std::string(TTF_FontFaceStyleName(bold)), "Bold");
  EXPECT_TRUE(fonts.fallbackOpened(true));
  EXPECT_FALSE(fonts.fallbackOpened(false)) << "the regular collection waits until a regular glyph needs it";
  EXPECT_EQ(fonts.For(U'\u5361', true), bold) << "卡 from the font already open";
  EXPECT_EQ(fonts.For('L', true), fonts.main(true)) << "Latin next to Chinese stays DejaVu";

  TTF_Font* regular = fonts.For(U'\u5173', false);
  ASSERT_NE(regular, nullptr);
  EXPECT_NE(regular, bold);
  EXPECT_EQ(Family(regular), "Noto Sans CJK SC");
  EXPECT_EQ(std::string(TTF_FontFaceStyleName(regular)), "Regular");
}

TEST_F(FontSetTest, ACodePointNoFontHasIsNull) {
  EXPECT_EQ(fonts.For(0x10FFFD, false), nullptr);  // private use, plane 16
  EXPECT_EQ(fonts.For(0x10FFFD, false), nullptr) << "asked again after the fallback is open";
}

TEST(AskFontconfigForCjk, NamesTheSimplifiedChineseFaceOfEachWeight) {
  // Without the fixture, nothing here has started SDL_ttf for certain; it is started only if no
  // earlier test left it running.
  ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0) << TTF_GetError();
  for (const bool bold : {false, true}) {
    const std::optional<FontFace> face = AskFontconfigForCjk(bold);
    ASSERT_TRUE(face.has_value()) << "fc-match found no face; bold " << bold;
    // One collection file holds several faces, so the index is needed as well as the path: with a
    // wrong index the file would still open but under another family or style name.
    TTF_Font* font = TTF_OpenFontIndex(face->file.c_str(), 16, face->index);
    ASSERT_NE(font, nullptr) << face->file << " face " << face->index;
    EXPECT_EQ(std::string(TTF_FontFaceFamilyName(font)), "Noto Sans CJK SC");
    EXPECT_EQ(std::string(TTF_FontFaceStyleName(font)), bold ? "Bold" : "Regular");
    TTF_CloseFont(font);
  }
}

TEST(ParseFcMatch, AcceptsOnlyAnExistingAbsoluteFileAndASmallIndex) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "fc_match_test";
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "Face.ttc").string();
  // The parser wants an existing regular file but does not look inside it, so any text will do.
  // The temporary stream closes here, before the cases run.
  std::ofstream(file) << "not really a font";
  struct Case {
    std::string output;
    bool accepted;
    int index;
  } cases[] = {
      {file + "\n2", true, 2},
      {file + "\n0\n", true, 0},
      {file + "\n999", true, 999},
      {file + "\n1000", false, 0},
      {file + "\n-1", false, 0},
      {file + "\n2x", false, 0},
      {file + "\n", false, 0},
      {file, false, 0},
      {"Face.ttc\n2", false, 0},
      {(dir / "missing.ttc").string() + "\n2", false, 0},
      {dir.string() + "\n2", false, 0},
      {file + std::string("\0x", 2) + "\n2", false, 0},
      {"", false, 0},
      {"\n", false, 0},
  };
  // The accepted form is a path, a newline and an index, with one optional newline after it. 999
  // is the highest index taken and 1000 the first refused. The case with a zero byte is built with
  // an explicit length, since a plain literal would end at the zero and leave the valid path.
  for (const Case& c : cases) {
    const std::optional<FontFace> face = ParseFcMatch(c.output);
    EXPECT_EQ(face.has_value(), c.accepted) << '"' << c.output << '"';
    // A wrong verdict has already been reported above; this guard keeps a wrongly refused case
    // from reading an empty optional.
    if (face && c.accepted) {
      EXPECT_EQ(face->file, file);
      EXPECT_EQ(face->index, c.index);
    }
  }
}

}  // namespace
}  // namespace baker
