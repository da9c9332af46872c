#pragma once
// Glyph pictures from the Debian fonts, rendered with SDL2_ttf.

#include <map>
#include <string>
#include <utility>

#include "tools/baker/raster.h"

typedef struct _TTF_Font TTF_Font;

namespace baker {

class Fonts {
 public:
  Fonts() = default;
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The text rendered white (colour glyphs keep their colours), cropped to its ink.
  bool Render(const std::string& font, const std::string& utf8, Image& out, std::string& error);
  // One line of type `pixels` high (the em) in white, not cropped: the baseline lies
  // `ascent` pixels below the top and the width is the text's advance.
  bool RenderLine(const std::string& font, int pixels, const std::string& utf8, Image& out, int& ascent,
                  std::string& error);
  // The advance width of the text at `pixels`.
  bool Measure(const std::string& font, int pixels, const std::string& utf8, int& width, std::string& error);

 private:
  // pixels 0: the font's own size for glyph pictures.
  TTF_Font* Open(const std::string& font, int pixels, std::string& error);
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
};

}  // namespace baker
