// The pictures and glyphs every platform serves from the asset folder: a
// missing or mismatched glyph file named at start, an unbaked character
// logged once and drawn blank, pictures through the PNG files.

#include "platform/render/baked_asset_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/picture_files.h"

namespace {

// Keeps the lines the host logs, in order, so a test can check both their text and how often they
// came.
class LoggedHost : public render::BakedAssetHost {
 public:
  using BakedAssetHost::BakedAssetHost;
  void Log(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

// Gives each test an empty folder named after it, so files from one test are not seen by another.
// SetUp also clears what an interrupted run may have left there.
class AssetFolder : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("tessera-host-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Writes a glyph file holding only a regular 'A', with one coverage byte for each of its 2 x 1
  // pixels. A failed ASSERT in here ends this helper but not the test that called it.
  void BakeGlyphs(int pixelSize) {
    render::BakedGlyphs baked;
    baked.pixelSize = pixelSize;
    baked.lineHeight = 20;
    render::GlyphPicture a;
    a.width = 2;
    a.height = 1;
    a.coverage = {7, 200};
    a.advance = 9;
    baked.glyphs[{'A', false}] = a;
    std::string error;
    ASSERT_TRUE(render::WriteBakedGlyphs(baked, dir_ / render::kGlyphFileName, error)) << error;
  }
  std::filesystem::path dir_;
};

TEST_F(AssetFolder, AGlyphFileMissingOrOfAnotherSizeIsNamedWithWhereItShouldBe) {
  LoggedHost host(dir_.string());
  std::string error;
  EXPECT_FALSE(host.OpenFonts(16, error));
  EXPECT_EQ(error, (dir_ / "glyphs.bin").string() +
                       " is missing: the game draws its text from this glyph file, baked with its art (rebuild or reinstall the game)");

  // From here a file exists, but at 24 px where 16 is asked for. Each step makes a new host, so
  // nothing an earlier attempt left in one can affect the next.
  BakeGlyphs(24);
  LoggedHost other(dir_.string());
  EXPECT_FALSE(other.OpenFonts(16, error));
  EXPECT_NE(error.find((dir_ / "glyphs.bin").string() + " was baked at 24 px"), std::string::npos) << error;

  // Truncation leaves eight bytes in place of the good file. The next call asks for 24 px, the
  // size baked before, so the short header is the only thing left to complain about.
  std::ofstream(dir_ / render::kGlyphFileName, std::ios::binary | std::ios::trunc) << "TSGLYPHS";
  LoggedHost damaged(dir_.string());
  EXPECT_FALSE(damaged.OpenFonts(24, error));
  EXPECT_NE(error.find("header cut short"), std::string::npos) << error;
}

TEST_F(AssetFolder, ACharacterThatWasNotBakedIsLoggedOnceAndDrawsBlank) {
  BakeGlyphs(16);
  LoggedHost host(dir_.string());
  std::string error;
  ASSERT_TRUE(host.OpenFonts(16, error)) << error;
  ASSERT_TRUE(host.OpenFonts(16, error)) << "asked again by another atlas: " << error;
  EXPECT_EQ(host.LineHeight(), 20);
  render::GlyphPicture glyph;
  ASSERT_TRUE(host.RenderGlyph('A', false, glyph));
  EXPECT_EQ(glyph.coverage, (std::vector<std::uint8_t>{7, 200}));
  EXPECT_EQ(glyph.advance, 9);
  // Six misses over two weights must give one log line: a character is remembered by its code
  // alone, not by its weight.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(host.RenderGlyph(0x263A, false, glyph));
    EXPECT_FALSE(host.RenderGlyph(0x263A, true, glyph));
  }
  // The regular 'A' does not stand in for the missing bold one, and the miss is logged although
  // the same character was drawn in the other weight.
  EXPECT_FALSE(host.RenderGlyph('A', true, glyph)) << "only the regular weight was baked";
  EXPECT_EQ(host.lines, (std::vector<std::string>{"text: no baked glyph for U+263A; it draws blank",
                                                  "text: no baked glyph for U+0041; it draws blank"}));
}

TEST_F(AssetFolder, PicturesReadBackAsWrittenAndABadFileIsNamed) {
  render::Picture picture;
  picture.width = 3;
  picture.height = 2;
  // Six pixels of four bytes. The third is fully transparent yet blue, and others are partly
  // transparent, so a codec that multiplied colour by alpha or dropped hidden colour would fail
  // the comparison.
  picture.rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 250, 251, 252, 253, 9, 8, 7, 6};
  std::string error;
  ASSERT_TRUE(render::WritePng((dir_ / "p.png").string(), picture, error)) << error;
  LoggedHost host(dir_.string());
  render::Picture back;
  ASSERT_TRUE(host.LoadPicture("p.png", back, error)) << error;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, picture.rgba);

  // The PNG signature is intact, so the file is recognised as a PNG and fails only in what
  // follows.
  std::ofstream(dir_ / "bad.png", std::ios::binary) << "\x89PNG\r\n\x1a\n cut short";
  // A damaged file and an absent one get the same opening with the full path; the reason after the
  // colon is left open.
  for (const char* name : {"bad.png", "missing.png"}) {
    EXPECT_FALSE(host.LoadPicture(name, back, error));
    EXPECT_NE(error.find("cannot load " + (dir_ / name).string() + ": "), std::string::npos) << error;
  }
  // Writing does not create the missing folder; it fails and names the path.
  EXPECT_FALSE(render::WritePng((dir_ / "no-such-folder" / "q.png").string(), picture, error));
  EXPECT_NE(error.find("no-such-folder/q.png"), std::string::npos) << error;
}

}  // namespace
