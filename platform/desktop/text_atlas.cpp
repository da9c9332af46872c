/*
 * Renders glyphs into a single texture as they are first asked for and remembers where each one
 * lies. Init must succeed before Get is used, and both need the GL context current, as does the
 * destructor. Get tries the cache, then picks a font, measures and renders the glyph in white, and
 * uploads it at the pen, which moves right along a shelf and then down to the next.
 */
#include "platform/desktop/text_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace desktop {

std::uint32_t NextCodepoint(const std::string& s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  // The lead byte keeps only its payload bits and each following byte adds six: E2 82 AC starts as
  // 2, becomes 0x82, then 0x20AC.
  std::uint32_t cp = len == 1 ? c : (c & (0xFFu >> (len + 1)));
  for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3Fu);
  // The full length is added even when the string ends inside a sequence, so i can pass s.size():
  // callers must test with <, not !=.
  i += static_cast<std::size_t>(len);
  return cp;
}

TextAtlas::~TextAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool TextAtlas::Init(std::string& error) {
  if (!fonts_.Init(error)) return false;
  lineHeight_ = TTF_FontHeight(fonts_.main(true));
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Clear once so sampling between glyphs reads transparent.
  std::vector<std::uint8_t> zero(static_cast<std::size_t>(kAtlasSize) * kAtlasSize * 4, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSize, kAtlasSize, GL_RGBA, GL_UNSIGNED_BYTE, zero.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

const Glyph* TextAtlas::Get(std::uint32_t codepoint, bool bold) {
  const std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 1) | (bold ? 1u : 0u);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.advance > 0 ? &it->second : nullptr;
  // Entered before the lookups that can fail, so a code point without a font stays cached with
  // advance 0 and is not searched for again.
  Glyph& glyph = glyphs_[key];
  TTF_Font* font = fonts_.For(codepoint, bold);
  if (!font) return nullptr;
  int minx, maxx, miny, maxy, advance;
  if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return nullptr;
  glyph.advance = static_cast<float>(advance);
  // Puts all fonts on one baseline: with a main ascent of 52 and a fallback ascent of 45, the
  // glyph sits 7 pixels lower.
  glyph.yOffset = static_cast<float>(TTF_FontAscent(fonts_.main(true)) - TTF_FontAscent(font));
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  if (!rendered) return &glyph;  // a space: advance only
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return &glyph;
  if (penX_ + rgba->w + 1 > kAtlasSize) {
    penX_ = 1;
    penY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (penY_ + rgba->h + 1 > kAtlasSize) {
    SDL_FreeSurface(rgba);
    return &glyph;  // atlas full: the glyph draws as blank space
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Counted in pixels, since SDL may pad rows beyond the width; reset after the upload because
  // other uploads share this GL state.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, rgba->w, rgba->h, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  const float inv = 1.0f / kAtlasSize;
  glyph.uvMin = glm::vec2(static_cast<float>(penX_), static_cast<float>(penY_)) * inv;
  glyph.uvMax = glm::vec2(static_cast<float>(penX_ + rgba->w), static_cast<float>(penY_ + rgba->h)) * inv;
  glyph.size = {static_cast<float>(rgba->w), static_cast<float>(rgba->h)};
  penX_ += rgba->w + 1;
  shelfHeight_ = std::max(shelfHeight_, rgba->h);
  SDL_FreeSurface(rgba);
  return &glyph;
}

}  // namespace desktop
