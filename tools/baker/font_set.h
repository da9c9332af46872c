#pragma once
// The fonts the glyph baker renders the UI text's glyphs with: DejaVu Sans,
// regular and bold, and Noto Sans CJK (the Simplified Chinese face) for each
// glyph DejaVu lacks, such as the Chinese captions. The CJK collections are
// 20 MB each, so each is opened the first time a glyph needs it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/render_host.h"

typedef struct _TTF_Font TTF_Font;

namespace baker {

struct FontFace {
  std::string file;
  int index = 0;  // face within a collection
};

// Reads the output of `fc-match -f '%{file}\n%{index}'`: a face only when it names
// an absolute path of an existing regular file and a face index from 0 to 999.
std::optional<FontFace> ParseFcMatch(std::string_view output);
// Where fontconfig has the Simplified Chinese face of Noto Sans CJK, asked when
// it is not in Debian's own place; nullopt when fc-match is missing or fails.
std::optional<FontFace> AskFontconfigForCjk(bool bold);

class FontSet {
 public:
  explicit FontSet(int pixelSize) : pixelSize_(pixelSize) {}
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Opens the main fonts; false with the file and SDL_ttf's reason when one fails.
  bool Init(std::string& error);
  // The font of that weight that draws the code point: the main one when it has
  // the glyph, else the CJK one; null when neither does.
  TTF_Font* For(std::uint32_t codepoint, bool bold);
  TTF_Font* main(bool bold) const { return main_[bold ? 1 : 0]; }
  bool fallbackOpened(bool bold) const { return fallback_[bold ? 1 : 0].tried; }
  // The line height of the bold main font, which every label's layout uses.
  float LineHeight() const;
  // The glyph's coverage, advance and offset below the line top (a fallback
  // font has another ascent); false when no font draws the code point.
  bool RenderGlyph(std::uint32_t codepoint, bool bold, render::GlyphPicture& glyph);

 private:
  struct Fallback {
    bool tried = false;
    TTF_Font* font = nullptr;
  };
  TTF_Font* OpenFallback(bool bold);

  int pixelSize_;
  TTF_Font* main_[2] = {nullptr, nullptr};
  Fallback fallback_[2];
};

}  // namespace baker
