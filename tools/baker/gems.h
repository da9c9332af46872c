#pragma once
// Cut gems for the Dimand theme: a hue per group, a cut per variant, and for
// each group its own gold setting and marks, so that gems of one cut differ in
// form as well as colour.

#include "tools/baker/raster.h"

namespace baker {

struct GemStyle {
  vec4 color;   // body colour of the group
  int setting;  // 0 none, 1 ring, 2 square frame, 3 diamond frame, 4 rays, 5 hexagon frame,
                // 6 two rings, 7 triangle frame
  int mark;     // 0 none, 1 corner studs, 2 a bronze plate behind the gem
};

inline constexpr int kGemSettings = 8;
inline constexpr int kGemMarks = 3;

// cut: 0 round brilliant, 1 emerald step cut, 2 marquise, 3 trillion.
void DrawGem(Image& image, const GemStyle& style, int cut);

}  // namespace baker
