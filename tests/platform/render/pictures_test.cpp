#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/render/render_host.h"
#include "platform/render/renderer.h"

namespace {

// The level GL_LINEAR_MIPMAP_NEAREST samples, by the GL rule: lambda =
// log2(side / drawn); level 0 up to lambda 0.5, else ceil(lambda + 0.5) - 1,
// never past the 1 x 1 level.
int SampledLevel(int side, float drawn) {
  const double lambda = std::log2(static_cast<double>(side) / drawn);
  const int levels = static_cast<int>(std::log2(side));
  if (lambda <= 0.5) return 0;
  return std::min(levels, static_cast<int>(std::ceil(lambda + 0.5)) - 1);
}

TEST(MipLevels, TheFinestLevelKeptIsTheOneTheSamplerPicks) {
  struct Case {
    int width, height;
    float drawn;
    int dropped;
  };
  const Case cases[] = {
      {256, 256, 71.7f, 2},    // a face on a 64-tile board
      {256, 256, 91.0f, 1},    // just past the 128 level's half-way mark
      {256, 256, 181.0f, 1},
      {256, 256, 181.1f, 0},   // sqrt 2 below the full size: still the full size
      {256, 256, 256.0f, 0},
      {256, 256, 900.0f, 0},   // magnified
      {1280, 120, 853.3f, 1},  // the banner strip at 1280 x 720
      {160, 160, 113.4f, 0},   // a round button
      {256, 64, 0.5f, 8},      // down to 1 x 1 and no further
      {1, 1, 0.01f, 0},
      {256, 256, std::numeric_limits<float>::max(), 0},  // drawn whole (particles)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " drawn " << c.drawn);
    EXPECT_EQ(render::LevelsToDrop(c.width, c.height, c.drawn), c.dropped);
  }
  // Every size in between: never a level the sampler reads left out, never one kept that it cannot read.
  for (float drawn = 1.0f; drawn < 600.0f; drawn *= 1.01f)
    ASSERT_EQ(render::LevelsToDrop(512, 256, drawn), SampledLevel(512, drawn)) << "drawn " << drawn;
}

TEST(MipLevels, TheLevelsKeptAreThoseSampledBetweenTheLargestAndSmallestSize) {
  struct Case {
    int width, height;
    float largest, smallest;
    render::MipRange kept;
  };
  const Case cases[] = {
      {160, 160, 113.4f, 113.4f, {0, 1}},  // a button drawn at one size: one level
      {160, 160, 64.0f, 64.0f, {1, 1}},    // a smaller one: the 80 x 80 level alone
      {1280, 120, 853.3f, 853.3f, {1, 1}},  // the banner strip
      {160, 160, 113.4f, 30.0f, {0, 3}},   // one that shrinks to 30 px as it goes: 160 to 40
      {256, 256, 116.5f, 0.0f, {1, 8}},    // a tile face: down to 1 x 1 under any view
      {256, 256, 900.0f, 700.0f, {0, 1}},  // magnified
      {256, 256, 100.0f, 200.0f, {1, 1}},  // sizes the wrong way round: never fewer than one level
      {1, 1, 5.0f, 0.0f, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " drawn " << c.smallest << " to " << c.largest);
    const render::MipRange kept = render::LevelsToKeep(c.width, c.height, c.largest, c.smallest);
    EXPECT_EQ(kept.first, c.kept.first);
    EXPECT_EQ(kept.count, c.kept.count);
  }
  // Every size in between samples a kept level, and the first and last kept are sampled.
  for (float smallest = 1.0f; smallest < 600.0f; smallest *= 1.37f)
    for (float largest = smallest; largest < 600.0f; largest *= 1.21f) {
      const render::MipRange kept = render::LevelsToKeep(512, 256, largest, smallest);
      ASSERT_EQ(kept.first, SampledLevel(512, largest));
      ASSERT_EQ(kept.first + kept.count - 1, SampledLevel(512, smallest)) << smallest << " to " << largest;
      for (float drawn = smallest; drawn <= largest; drawn *= 1.05f) {
        const int level = SampledLevel(512, drawn);
        ASSERT_TRUE(level >= kept.first && level < kept.first + kept.count) << "drawn " << drawn;
      }
    }
}

TEST(MipLevels, AUiPictureIsDrawnAtTheDensitiesOfItsParts) {
  struct Case {
    const char* what;
    glm::vec2 size;
    glm::vec4 border, rect;
    float scale, largest, smallest;
  };
  const Case cases[] = {
      {"plain, by its less magnified axis", {160, 160}, {0, 0, 0, 0}, {0, 0, 113.3f, 226.6f}, 2.0f, 113.3f / 160, 113.3f / 160},
      {"a bar stretched wide: corners and edges at the scale", {100, 100}, {20, 20, 20, 20}, {0, 0, 300, 60}, 1.0f, 1.0f, 1.0f / 3},
      {"drawn at half scale", {100, 100}, {20, 20, 20, 20}, {0, 0, 300, 60}, 0.5f, 40.0f / 60, 0.5f},
      {"smaller than its corners: they shrink together", {100, 100}, {20, 20, 20, 20}, {0, 0, 30, 30}, 1.0f, 0.75f, 0.75f},
      {"a border on one side only", {100, 50}, {0, 0, 40, 0}, {0, 0, 200, 100}, 1.0f, 2.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const render::UiDensity density = render::UiPictureDensity(c.size, c.border, c.rect, c.scale);
    EXPECT_NEAR(density.largest, c.largest, 1e-4f);
    EXPECT_NEAR(density.smallest, c.smallest, 1e-4f);
  }
}

TEST(MipLevels, HalfSizeAveragesEachTwoByTwoAndClampsAnOddEdge) {
  render::Picture picture;
  picture.width = 3;
  picture.height = 2;
  // Red values per pixel, rows top down; green, blue and alpha follow from them.
  const std::uint8_t red[6] = {0, 100, 255, 10, 30, 255};
  for (std::uint8_t r : red) picture.rgba.insert(picture.rgba.end(), {r, static_cast<std::uint8_t>(255 - r), 7, 255});

  const render::Picture half = render::HalfSize(picture);
  ASSERT_EQ(half.width, 1);
  ASSERT_EQ(half.height, 1);
  ASSERT_EQ(half.rgba.size(), 4u);
  EXPECT_EQ(half.rgba[0], 35);   // (0 + 100 + 10 + 30) / 4
  EXPECT_EQ(half.rgba[1], 220);  // (255 + 155 + 245 + 225) / 4
  EXPECT_EQ(half.rgba[2], 7);
  EXPECT_EQ(half.rgba[3], 255);

  render::Picture column;
  column.width = 1;
  column.height = 4;
  for (std::uint8_t r : {0, 40, 80, 120}) column.rgba.insert(column.rgba.end(), {r, r, r, r});
  const render::Picture halfColumn = render::HalfSize(column);
  ASSERT_EQ(halfColumn.width, 1);
  ASSERT_EQ(halfColumn.height, 2);
  EXPECT_EQ(halfColumn.rgba[0], 20);
  EXPECT_EQ(halfColumn.rgba[4], 100);

  // Wider than one output pixel, each of the four channels its own pattern:
  // every pixel is the rounded mean of the 2 x 2 at twice its place.
  render::Picture wide;
  wide.width = 7;
  wide.height = 5;
  for (int i = 0; i < 7 * 5 * 4; ++i) wide.rgba.push_back(static_cast<std::uint8_t>((i * 37 + i / 4 * 11) % 256));
  const render::Picture halfWide = render::HalfSize(wide);
  ASSERT_EQ(halfWide.width, 3);
  ASSERT_EQ(halfWide.height, 2);
  const auto at = [&](int x, int y, int c) { return unsigned{wide.rgba[static_cast<std::size_t>((y * 7 + x) * 4 + c)]}; };
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      for (int c = 0; c < 4; ++c)
        EXPECT_EQ(halfWide.rgba[static_cast<std::size_t>((y * 3 + x) * 4 + c)],
                  (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) + 2) / 4)
            << x << "," << y << " channel " << c;
}

TEST(MipLevels, LevelCountIsTheLengthOfTheHalvedChain) {
  // The storage made for a chain must hold every level that halving makes, and no more.
  const int sizes[][2] = {{1, 1}, {2, 1}, {3, 2}, {1, 4}, {80, 80}, {160, 160}, {640, 60}, {1024, 128}, {255, 257}};
  for (const auto& size : sizes) {
    render::Picture picture;
    picture.width = size[0];
    picture.height = size[1];
    picture.rgba.assign(static_cast<std::size_t>(size[0]) * static_cast<std::size_t>(size[1]) * 4, 0);
    int levels = 1;
    while (picture.width > 1 || picture.height > 1) {
      picture = render::HalfSize(picture);
      ++levels;
    }
    EXPECT_EQ(render::MipLevelCount(size[0], size[1]), levels) << size[0] << "x" << size[1];
  }
}

}  // namespace
