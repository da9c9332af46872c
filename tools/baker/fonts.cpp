/*
 * Turns UTF-8 text in a font chosen by a short name into an image or a width. Render, RenderLine
 * and Measure take the same path: lock the mutex, get the font from Open, check the text with
 * AllProvided, then call SDL_ttf. The mutex is one for the whole process, so separate Fonts
 * objects on separate threads also take turns. SDL_ttf must be initialised beforehand, as nothing
 * here does it. Failures return false or null with the reason in error.
 */
#include "tools/baker/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace baker {

namespace {

struct FontFile {
  const char* name;
  const char* path;
  int index;  // face in a collection
  int size;   // size of glyph pictures
};

// Noto Color Emoji only has bitmaps at 109 px. The CJK collections hold Japanese,
// Korean, simplified and traditional Chinese forms at faces 0 to 3.
constexpr FontFile kFonts[] = {
    {"emoji", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 0, 109},
    {"cjkserif", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc", 0, 160},
    {"cjksans", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0, 160},
    {"zhsans", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2, 160},
    {"zhsansbold", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2, 160},
    {"zhserifbold", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc", 2, 160},
    {"sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, 120},
    {"sansbold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, 120},
    {"serifbold", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", 0, 120},
};

// FreeType's library object is shared by every font: one glyph at a time.
std::mutex& FreeTypeMutex() {
  // A local static is built on first use, and the language makes that safe across threads.
  static std::mutex mutex;
  return mutex;
}

// Every code point must be in the font: a fallback box would pass as art.
bool AllProvided(TTF_Font* f, const std::string& font, const std::string& utf8, std::string& error) {
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the sequence length, and the mask below strips its length bits. For C3
    // A9 the length is 2 and the mask 0x1F, which leaves 3; adding the low six bits of A9 gives
    // 0xE9.
    const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    Uint32 cp = len == 1 ? c : (c & (0xFF >> (len + 1)));
    // The size check stops a sequence cut short at the end of the text from reading past it.
    for (int k = 1; k < len && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(len);
    // These two only steer how their neighbours are drawn, so a font without a glyph for them is
    // still acceptable.
    if (cp == 0xFE0F || cp == 0x200D) continue;  // emoji presentation selector, joiner
    if (!TTF_GlyphIsProvided32(f, cp)) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
      error = "'" + utf8 + "': " + hex + " is not in font " + font;
      return false;
    }
  }
  return true;
}

// Takes over the rendered surface and frees it on success and failure alike, so callers must not
// use it afterwards.
bool ToImage(SDL_Surface* rendered, Image& out, std::string& error) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  out = Image(rgba->w, rgba->h);
  const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x) {
      // Rows are found by pitch, which can be larger than four bytes times the width.
      const std::uint8_t* p = bytes + y * rgba->pitch + x * 4;
      out.at(x, y) = vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace

// Open stores only fonts that did open, so no null check is needed.
Fonts::~Fonts() {
  for (auto& [key, font] : open_) TTF_CloseFont(font);
}

// The caller must hold the FreeType mutex. The cache key is the size as requested, so "sans" at 0
// and at 120 are two entries of equal size. A failed open is not stored and is tried again on the
// next call.
TTF_Font* Fonts::Open(const std::string& font, int pixels, std::string& error) {
  if (auto it = open_.find({font, pixels}); it != open_.end()) return it->second;
  for (const FontFile& f : kFonts) {
    if (font != f.name) continue;
    TTF_Font* opened = TTF_OpenFontIndex(f.path, pixels > 0 ? pixels : f.size, f.index);
    if (!opened) {
      error = std::string("cannot open font ") + f.path + ": " + TTF_GetError();
      return nullptr;
    }
    open_[{font, pixels}] = opened;
    return opened;
  }
  error = "unknown font '" + font + "'";
  return nullptr;
}

bool Fonts::Render(const std::string& font, const std::string& utf8, Image& out, std::string& error) {
  const std::lock_guard lock(FreeTypeMutex());
  TTF_Font* f = Open(font, 0, error);
  if (!f || !AllProvided(f, font, utf8, error)) return false;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) {
    error = "cannot render '" + utf8 + "' with " + font + ": " + TTF_GetError();
    return false;
  }
  Image line;
  if (!ToImage(rendered, line, error)) return false;
  // Cropped to the ink, so that SIZE is the picture's size whatever the font's metrics.
  int minX = line.width, minY = line.height, maxX = -1, maxY = -1;
  // The bounds start inside out, so the first inked pixel sets all four. Alpha of 8/255 or less
  // counts as empty, which keeps faint edges from widening the crop.
  for (int y = 0; y < line.height; ++y)
    for (int x = 0; x < line.width; ++x)
      if (line.at(x, y).a > 8.0f / 255.0f) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  // Text of spaces alone gets here: the font provides the character, but it leaves no ink.
  if (maxX < 0) {
    error = "'" + utf8 + "' has no glyph in " + font;
    return false;
  }
  // Both bounds are inclusive: ink in columns 3 to 10 gives a width of 8.
  out = Image(maxX - minX + 1, maxY - minY + 1);
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) out.at(x - minX, y - minY) = line.at(x, y);
  return true;
}

bool Fonts::RenderLine(const std::string& font, int pixels, const std::string& utf8, Image& out, int& ascent,
                       std::string& error) {
  const std::lock_guard lock(FreeTypeMutex());
  // At least 1, because Open reads 0 as a request for the font's own picture size.
  TTF_Font* f = Open(font, std::max(1, pixels), error);
  if (!f || !AllProvided(f, font, utf8, error)) return false;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) {
    error = "cannot render '" + utf8 + "' with " + font + ": " + TTF_GetError();
    return false;
  }
  ascent = TTF_FontAscent(f);
  return ToImage(rendered, out, error);
}

// Uses the same cached font as RenderLine for the same name and size. The text is measured whole,
// so kerning between its letters is counted.
bool Fonts::Measure(const std::string& font, int pixels, const std::string& utf8, int& width, std::string& error) {
  const std::lock_guard lock(FreeTypeMutex());
  TTF_Font* f = Open(font, std::max(1, pixels), error);
  if (!f || !AllProvided(f, font, utf8, error)) return false;
  int height = 0;
  if (TTF_SizeUTF8(f, utf8.c_str(), &width, &height) != 0) {
    error = "cannot measure '" + utf8 + "' with " + font + ": " + TTF_GetError();
    return false;
  }
  return true;
}

}  // namespace baker
