// The UI glyphs: which characters the code's texts use, the glyph file's
// round trip and its errors, and the baked file of this build holding every
// caption in both languages.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/render/baked_glyphs.h"
#include "progress/boot_statics.h"
#include "shell/scenes/captions.h"
#include "tools/baker/text_scan.h"

namespace {

// Starts from an empty set for each source, so the cases cannot add to each other; repeats and
// order in the source do not matter.
std::set<std::uint32_t> Scan(const std::string& source) {
  std::set<std::uint32_t> found;
  baker::AddLiteralCodepoints(source, found);
  return found;
}

TEST(TextScan, FindsTheCharactersOfStringLiteralsOnly) {
  const struct {
    const char* source;
    std::set<std::uint32_t> expected;
  } cases[] = {
      {R"(f("关卡");)", {0x5173, 0x5361}},
      {R"(// 关卡 in a comment)", {}},
      {"/* 挑战 \"x\" */ g();", {}},
      {R"(c = '"'; s = "A";)", {'A'}},           // a quote in a character literal opens no string
      {R"(s = "a\"b\\c\n";)", {'a', '"', 'b', '\\', 'c'}},  // escapes: the quoted characters only
      {"s = R\"x(时间 \"ok\")x\";", {0x65F6, 0x95F4, ' ', '"', 'o', 'k'}},
      {"s = \"\xff\xfe bad bytes\";", {' ', 'b', 'a', 'd', 'y', 't', 'e', 's'}},
      {"s = \"·…\";", {0x00B7, 0x2026}},
  };
  // The sets must match exactly, so an extra character fails as well as a missing one. In the
  // escape case neither the letter n nor a newline may appear, and the two bytes that are not
  // valid UTF-8 are dropped while the rest of that literal is still read.
  for (const auto& c : cases) EXPECT_EQ(Scan(c.source), c.expected) << c.source;
}

class GlyphFile : public testing::Test {
 protected:
  void SetUp() override {
    // The fixture's address is part of the name, which keeps folders apart when the seed is the
    // same.
    dir_ = std::filesystem::temp_directory_path() / ("tessera-glyphs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                                    std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(GlyphFile, RoundTripsAndNamesWhatIsWrongWithADamagedFile) {
  render::BakedGlyphs baked;
  baked.pixelSize = 56;
  // 65.5, like 31.25 below, is exact in binary floating point, so the values read back can be
  // compared with plain equality.
  baked.lineHeight = 65.5f;
  render::GlyphPicture a;
  a.width = 3;
  a.height = 2;
  a.coverage = {0, 10, 20, 30, 40, 255};
  a.advance = 31.25f;
  a.yOffset = -2;
  // A glyph's key is its code point together with its weight, true meaning bold; the same
  // character in the other weight is a separate entry.
  baked.glyphs[{'A', false}] = a;
  render::GlyphPicture space;  // no pixels, an advance only
  space.advance = 56;
  baked.glyphs[{0x5173, true}] = space;
  const auto path = dir_ / "glyphs.bin";
  std::string error;
  ASSERT_TRUE(render::WriteBakedGlyphs(baked, path, error)) << error;

  render::GlyphFile read;
  ASSERT_TRUE(read.Open(path, error)) << error;
  EXPECT_EQ(read.pixelSize(), 56);
  EXPECT_EQ(read.lineHeight(), 65.5f);
  EXPECT_EQ(read.glyphCount(), 2u);
  render::GlyphPicture back;
  ASSERT_TRUE(read.Read('A', false, back, error)) << error;
  EXPECT_EQ(back.coverage, a.coverage);
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.advance, 31.25f);
  EXPECT_EQ(back.yOffset, -2);
  // Reads into the picture that still holds A's six pixels, so the check for empty coverage also
  // shows that old pixels are cleared.
  ASSERT_TRUE(read.Read(0x5173, true, back, error)) << error;
  EXPECT_EQ(back.advance, 56);
  EXPECT_TRUE(back.coverage.empty());
  EXPECT_FALSE(read.Read('A', true, back, error)) << "only the regular A was baked";
  EXPECT_FALSE(read.Read(0x5173, false, back, error));

  std::ifstream in(path, std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The second glyph again: the same code point and weight as the first.
  const std::size_t firstGlyph = 24, firstGlyphSize = 17 + 6;
  // The file header takes 24 bytes and the first glyph 17 plus 3 x 2 pixels, so bytes 24 to 46 are
  // the A. Byte 20 is the low byte of the glyph count; raising it from 2 to 3 makes the appended
  // copy count as a glyph, otherwise it would be reported as bytes after the last one.
  const std::string repeated = good.substr(0, 20) + '\3' + good.substr(21, 3) + good.substr(firstGlyph) +
                               good.substr(firstGlyph, firstGlyphSize);
  // Each entry damages one thing in the good file and gives a part of the message expected. The
  // cut at 10 bytes into the first glyph falls inside its 17-byte header, the cut at 20 leaves
  // three of its six pixels.
  const struct {
    std::string bytes;
    const char* says;
  } damaged[] = {
      {"", "not a glyph file"},
      {"PNG" + good.substr(3), "not a glyph file"},
      {good.substr(0, 8) + '\2' + good.substr(9), "version 2"},
      {good.substr(0, 20), "header cut short"},
      {good.substr(0, firstGlyph + 10), "glyph 0 of 2 cut short"},  // in the glyph's header
      {good.substr(0, firstGlyph + 20), "glyph 0 of 2 cut short"},  // in its pixels
      {good.substr(0, good.size() - 1), "cut short"},
      {good + "x", "bytes after the last glyph"},
      {good.substr(0, firstGlyph + 5) + "\xff\xff" + good.substr(firstGlyph + 7), "glyph 0 is damaged"},
      {repeated, "U+0041 is there twice"},
  };
  for (const auto& d : damaged) {
    // Truncating removes the previous case's bytes, and the temporary stream closes at the end of
    // the statement, so Open sees exactly this content.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << d.bytes;
    // A new object for each case, so the Has check below cannot be answered by glyphs from an
    // earlier file.
    render::GlyphFile file;
    EXPECT_FALSE(file.Open(path, error));
    EXPECT_NE(error.find(d.says), std::string::npos) << error;
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_FALSE(file.Has('A', false)) << "a damaged file serves nothing";
  }
  render::GlyphFile missing;
  EXPECT_FALSE(missing.Open(dir_ / "missing.bin", error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

// Next code point of UTF-8 text (the captions are valid UTF-8).
std::vector<std::uint32_t> Codepoints(const std::string& text) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow. For 关, stored as E5 85 B3, two follow and the
    // mask 0x3F >> 2 keeps 5 of the lead; adding six bits from each of the others gives 0x145,
    // then 0x5173. ASCII is taken whole, as the mask would cut 'A' from 0x41 to 1. Following bytes
    // are read unchecked, hence the need for valid text.
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

TEST(BakedGlyphs, HoldEveryCaptionInBothLanguagesAndWeights) {
  render::GlyphFile baked;
  std::string error;
  ASSERT_TRUE(baked.Open(TESSERA_GLYPH_FILE, error)) << error;
  for (const char* english : {"LEVEL", "TILES", "TIME", "CLEARED", "CLASSIC", "CHALLENGE"}) {
    for (const char* language : {"English", tessera::kChineseLanguage}) {
      // Caption picks its text by this static, so it has to be set before the call.
      tessera::BootStatics::Langauge = language;
      const std::string caption = shell::Caption(english);
      for (const std::uint32_t cp : Codepoints(caption))
        for (const bool bold : {false, true})
          EXPECT_TRUE(baked.Has(cp, bold)) << caption << " U+" << std::hex << cp << (bold ? " bold" : "");
    }
  }
  // The static outlives the test and would leave later tests in Chinese. The checks in the loop
  // are non-fatal, so this line is reached even when glyphs are missing, and the fatal one on
  // opening comes before the language is changed.
  tessera::BootStatics::ResetStatics();
}

}  // namespace
