#include "tools/baker/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <mutex>

namespace baker {

namespace {

struct FontFile {
  const char* name;
  const char* path;
  int size;
};

// Noto Color Emoji only has bitmaps at 109 px.
constexpr FontFile kFonts[] = {
    {"emoji", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 109},
    {"cjkserif", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc", 160},
    {"cjksans", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 160},
    {"sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 120},
    {"sansbold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 120},
};

}  // namespace

Fonts::~Fonts() {
  for (auto& [name, font] : open_) TTF_CloseFont(font);
}

TTF_Font* Fonts::Open(const std::string& font, std::string& error) {
  if (auto it = open_.find(font); it != open_.end()) return it->second;
  for (const FontFile& f : kFonts) {
    if (font != f.name) continue;
    TTF_Font* opened = TTF_OpenFont(f.path, f.size);
    if (!opened) {
      error = std::string("cannot open font ") + f.path + ": " + TTF_GetError();
      return nullptr;
    }
    open_[font] = opened;
    return opened;
  }
  error = "unknown font '" + font + "'";
  return nullptr;
}

bool Fonts::Render(const std::string& font, const std::string& utf8, Image& out, std::string& error) {
  // FreeType's library object is shared by every font: one glyph at a time.
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  TTF_Font* f = Open(font, error);
  if (!f) return false;
  // Every code point must be in the font: a fallback box would pass as art.
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    Uint32 cp = len == 1 ? c : (c & (0xFF >> (len + 1)));
    for (int k = 1; k < len && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(len);
    if (cp == 0xFE0F || cp == 0x200D) continue;  // emoji presentation selector, joiner
    if (!TTF_GlyphIsProvided32(f, cp)) {
      error = "'" + utf8 + "' is not in font " + font;
      return false;
    }
  }
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) {
    error = "cannot render '" + utf8 + "' with " + font + ": " + TTF_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  int minX = rgba->w, minY = rgba->h, maxX = -1, maxY = -1;
  const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x)
      if (bytes[y * rgba->pitch + x * 4 + 3] > 8) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  if (maxX < 0) {
    SDL_FreeSurface(rgba);
    error = "'" + utf8 + "' has no glyph in " + font;
    return false;
  }
  out = Image(maxX - minX + 1, maxY - minY + 1);
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) {
      const std::uint8_t* p = bytes + y * rgba->pitch + x * 4;
      out.at(x - minX, y - minY) = vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace baker
