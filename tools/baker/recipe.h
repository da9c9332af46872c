#pragma once
// Recipes: line-based drawing programs for faces and UI pieces.
//
//   sprite FILE W H            starts a picture of W x H pixels (UI files)
//   face NAME                  starts a face picture (theme files), replaying `background`
//   background ... face        lines between them are drawn under every face
// Drawing commands, coordinates in units of min(W, H) / 100, y down:
//   fill PAINT | rrect X Y W H R PAINT | ellipse CX CY RX RY PAINT | circle CX CY R PAINT
//   poly X Y X Y X Y ... PAINT | star CX CY N ROUT RIN ROT PAINT | line W X Y X Y ... PAINT
//   ring CX CY RX RY W PAINT | frame X Y W H R WIDTH PAINT | arc CX CY R DEG0 DEG1 WIDTH PAINT |
//   dots CX CY RX RY N R SEED PAINT | glyph FONT SIZE CX CY TEXT
//   tint COLOR | tf [TX TY ROT SCALE] | begin | end shadow DX DY BLUR ALPHA | end glow BLUR ALPHA
// PAINT: #rrggbb[aa] | lin X0 Y0 X1 Y1 #c0 #c1 | rad CX CY R #c0 #c1
// FONT: emoji, cjkserif, cjksans, sans, sansbold.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/baker/raster.h"

namespace baker {

class Fonts;

struct Picture {
  std::string name;  // output file (sprites) or face name
  int width = 256, height = 256;
  std::vector<std::string> lines;
  int firstLine = 0;
};

struct RecipeFile {
  std::string theme;  // "theme NAME" line; empty for UI files
  std::vector<std::string> background;
  std::vector<Picture> pictures;
  std::vector<std::vector<std::string>> header;  // other lines before the first picture, as tokens
};

bool ParseRecipeFile(const std::filesystem::path& path, RecipeFile& file, std::string& error);

// Draws the lines onto the image; an error names the line.
bool RunRecipe(Image& image, const std::vector<std::string>& lines, Fonts& fonts, std::string& error);

}  // namespace baker
