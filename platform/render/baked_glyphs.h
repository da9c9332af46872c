#pragma once
// Glyph pictures rendered ahead of time, so that no platform renders fonts at
// run time: the glyph baker writes them from the fonts of the build machine,
// and the RenderHost serves them to the text atlas from the asset folder.
//
// File: "TSGLYPHS", then little-endian u32 version (1), u32 pixel size,
// f32 line height, u32 glyph count, and per glyph u32 code point, u8 bold,
// u16 width, u16 height, f32 advance, f32 y offset, width x height coverage bytes.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/render_host.h"

namespace render {

// The glyph file's name in the asset folder.
inline constexpr const char* kGlyphFileName = "glyphs.bin";

struct BakedGlyphs {
  int pixelSize = 0;
  float lineHeight = 0;
  std::map<std::pair<std::uint32_t, bool>, GlyphPicture> glyphs;  // (code point, bold)
};

bool WriteBakedGlyphs(const BakedGlyphs& baked, const std::filesystem::path& path, std::string& error);

// A glyph file opened for reading: the whole file is checked and its index
// kept at Open, each glyph's pixels read when the text first needs them, so
// that a run holds only the glyphs its screens show.
class GlyphFile {
 public:
  // False with what is wrong and where: a missing file, a bad header, a glyph
  // cut short or repeated, bytes after the last glyph.
  bool Open(const std::filesystem::path& path, std::string& error);
  bool isOpen() const { return file_.is_open(); }
  int pixelSize() const { return pixelSize_; }
  float lineHeight() const { return lineHeight_; }
  std::size_t glyphCount() const { return index_.size(); }
  bool Has(std::uint32_t codepoint, bool bold) const { return Find(codepoint, bold) != nullptr; }
  // False when the file has no such glyph, or (with the reason in `error`) when it can no longer be read.
  bool Read(std::uint32_t codepoint, bool bold, GlyphPicture& glyph, std::string& error);

 private:
  struct Entry {
    std::uint32_t codepoint = 0;
    bool bold = false;
    int width = 0, height = 0;
    float advance = 0, yOffset = 0;
    std::uint64_t offset = 0;  // of the coverage bytes
  };
  static bool Before(const Entry& a, const Entry& b);  // by code point, then weight
  const Entry* Find(std::uint32_t codepoint, bool bold) const;

  std::filesystem::path path_;
  std::ifstream file_;
  int pixelSize_ = 0;
  float lineHeight_ = 0;
  std::vector<Entry> index_;  // sorted by Before
};

}  // namespace render
