/*
 * Checks the two tests that decide whether something has to be drawn again into a changed part of
 * the screen. ReachesRegion takes a clip position and a radius and may say yes too often, while
 * BoxReachesRegion compares pixel boxes exactly. Both are run against the same small region, with
 * y growing upwards.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/render/renderer.h"

namespace {

// A mesh's centre at screen pixel (px, py) of a 1280 x 720 viewport, w = 2.
glm::vec4 At(float px, float py, glm::vec4 viewport = {0, 0, 1280, 720}) {
  // The inverse of the viewport transform, multiplied by w so that dividing by w gives the pixel
  // back: x 910 of 1280 is 0.421875 after the divide and 0.84375 here.
  const float w = 2.0f;
  return {((px - viewport.x) / viewport.z * 2 - 1) * w, ((py - viewport.y) / viewport.w * 2 - 1) * w, 0.5f, w};
}

TEST(ReachesRegion, OnlyMeshesThatCanCoverTheRegionAreDrawnIntoIt) {
  const glm::ivec4 clock(900, 600, 28, 46);  // a changed clock digit
  struct Case {
    const char* what;
    glm::vec4 clip;
    float radius;
    glm::vec4 viewport;
    glm::ivec4 region;
    bool reaches;
  };
  // The clip position made for pixel 910 of the full screen lands at 640 + 455 = 1095 in the right
  // half, well past the region's edge at 928. With w at or below 0 no pixel can be worked out, so
  // the mesh must be drawn.
  const glm::vec4 screen(0, 0, 1280, 720), right(640, 0, 640, 720);
  const Case cases[] = {
      {"centre inside", At(910, 620), 5, screen, clock, true},
      {"far below the region", At(910, 300), 40, screen, clock, false},
      {"left of it, its reach short", At(800, 620), 50, screen, clock, false},
      {"left of it, reaching in with the margin", At(800, 620), 67, screen, clock, true},
      {"above it, just touching", At(910, 660), 9, screen, clock, true},
      {"behind the eye", {0, 0, 0, -1}, 1, screen, clock, true},
      {"around the eye", {0, 0, 0, 0}, 1, screen, clock, true},
      {"no size bound", At(10, 10), std::numeric_limits<float>::max(), screen, clock, true},
      // A viewport that is half the screen places the same clip position elsewhere.
      {"viewport's own pixels", At(910, 620, right), 5, right, clock, true},
      {"clip position read in the wrong viewport", At(910, 620), 5, right, clock, false},
  };
  for (const Case& c : cases) EXPECT_EQ(render::ReachesRegion(c.clip, c.radius, c.viewport, c.region), c.reaches) << c.what;
}

TEST(BoxReachesRegion, OnlyUiQuadsThatCoverAPixelOfTheRegionAreDrawnIntoIt) {
  const glm::ivec4 clock(900, 600, 28, 46);  // x 900-928, y 600-646
  struct Case {
    const char* what;
    glm::vec2 low, high;
    bool reaches;
  };
  // Boxes and region are half open: a box ending at x 900 covers no pixel of the region, one
  // ending at 900.25 does.
  const Case cases[] = {
      {"inside", {905, 610}, {915, 630}, true},
      {"around it", {0, 0}, {1280, 720}, true},
      {"meeting its left edge", {880, 610}, {900, 630}, false},
      {"a fraction over its left edge", {880, 610}, {900.25f, 630}, true},
      {"meeting its right edge", {928, 610}, {940, 630}, false},
      {"a fraction over its right edge", {927.75f, 610}, {940, 630}, true},
      {"meeting its bottom edge", {905, 580}, {915, 600}, false},
      {"meeting its top edge", {905, 646}, {915, 660}, false},
      {"beside it, level with it", {700, 610}, {800, 630}, false},
      {"above it, in its columns", {905, 650}, {915, 700}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(render::BoxReachesRegion(c.low, c.high, clock), c.reaches) << c.what;
}

}  // namespace
