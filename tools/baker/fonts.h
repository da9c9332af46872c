#pragma once
// Glyph pictures from the Debian fonts, rendered with SDL2_ttf.

#include <map>
#include <string>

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

 private:
  TTF_Font* Open(const std::string& font, std::string& error);
  std::map<std::string, TTF_Font*> open_;
};

}  // namespace baker
