#pragma once
// Drawing a recipe's lines (after ExpandMacros, see recipe_file.h).
// Coordinates are in units of min(W, H) / 100, y down.
//   fill PAINT | rrect X Y W H R PAINT | ellipse CX CY RX RY PAINT | circle CX CY R PAINT
//   poly X Y X Y X Y ... PAINT | star CX CY N ROUT RIN ROT PAINT | line W X Y X Y ... PAINT
//   ring CX CY RX RY W PAINT | frame X Y W H R WIDTH PAINT | arc CX CY R DEG0 DEG1 WIDTH PAINT |
//   dots CX CY RX RY N R SEED PAINT
//   glyph FONT SIZE CX CY TEXT          text or emoji scaled so its ink's longer side is SIZE
//   text FONT SIZE X Y ALIGN MAXW TEXT  one line of type SIZE units high (the em); ALIGN is
//                                       l, c or r, then b (Y is the baseline, the default),
//                                       m (Y is the middle of the ink) or t (the ink's top);
//                                       wider than MAXW (0: no limit) it is set smaller
//   para FONT SIZE X Y W LEAD ALIGN TEXT  text wrapped to width W, LEAD units from one
//                                       baseline to the next, X at the left (l), middle (c) or
//                                       right (r) of the column; "\n" breaks a line
//   picture FILE X Y W H [OPACITY]      a picture baked before this one (path in the asset folder)
//   tint COLOR | tf [TX TY ROT SCALE] | push TX TY ROT SCALE | pop
//   begin | end shadow DX DY BLUR ALPHA | end glow BLUR ALPHA | end clip X Y W H R | end paint PAINT
//   | end fade ALPHA | end blur BLUR ALPHA
//   (clip keeps what lies inside the rounded rectangle; paint recolours the layer's ink;
//   fade and blur draw the layer see-through, blur out of focus too)
// Text, glyphs and pictures are moved and scaled by the transform but not turned.
// tf sets the transform inside the current push; push nests one and starts untinted (pop
// undoes both).
// PAINT: #rrggbb[aa] | lin X0 Y0 X1 Y1 #c0 #c1 | rad CX CY R #c0 #c1
// FONT: emoji, cjkserif, cjksans (Japanese forms, for the oracle faces), zhsans, zhsansbold,
// zhserifbold (simplified Chinese), sans, sansbold, serifbold.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/baker/raster.h"

namespace baker {

class Fonts;

// Draws the lines onto the image; `picture` reads from the folder `baked`. An error names the line.
bool RunRecipe(Image& image, const std::vector<std::string>& lines, Fonts& fonts, const std::filesystem::path& baked,
               std::string& error);

}  // namespace baker
