#pragma once
// Glyph pictures rendered ahead of time, for a platform that has no fonts at
// run time (the browser): the glyph baker writes them from the desktop's
// fonts, and that platform's RenderHost serves them to the text atlas.
//
// File: "TSGLYPHS", then little-endian u32 version (1), u32 pixel size,
// f32 line height, u32 glyph count, and per glyph u32 code point, u8 bold,
// u16 width, u16 height, f32 advance, f32 y offset, width x height coverage bytes.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "platform/render/render_host.h"

namespace render {

struct BakedGlyphs {
  int pixelSize = 0;
  float lineHeight = 0;
  std::map<std::pair<std::uint32_t, bool>, GlyphPicture> glyphs;  // (code point, bold)
};

bool WriteBakedGlyphs(const BakedGlyphs& baked, const std::filesystem::path& path, std::string& error);
// False with what is wrong and where: a missing file, a bad header, a glyph cut short.
bool ReadBakedGlyphs(const std::filesystem::path& path, BakedGlyphs& baked, std::string& error);

}  // namespace render
