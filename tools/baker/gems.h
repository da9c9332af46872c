#pragma once
// Cut gems for the Dimand theme: a hue per group, a cut per variant, and for
// each group one of five gold settings so groups differ in grey as well.

#include "tools/baker/raster.h"

namespace baker {

struct GemStyle {
  vec4 color;   // body colour of the group
  int setting;  // 0 none, 1 ring, 2 square frame, 3 diamond frame, 4 rays
};

// cut: 0 round brilliant, 1 emerald step cut, 2 marquise, 3 trillion.
void DrawGem(Image& image, const GemStyle& style, int cut);

}  // namespace baker
