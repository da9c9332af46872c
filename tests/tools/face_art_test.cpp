// The baked face pictures: every material name of the four themes exists, and
// within a theme every two faces stay apart at tile size (48 px) in colour, in
// grey, and as seen with deuteranopia (red-green colour blindness).

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "board/theme_materials.h"
#include "tools/baker/raster.h"

namespace {

using baker::Image;
using glm::vec3;
using glm::vec4;

constexpr int kTileSize = 48;
// Mean per-pixel differences below which two faces count as look-alikes.
// CIE76 delta E of about 2.3 is a just-noticeable difference for flat colour;
// pictures need a wide margin over that to be told apart at a glance.
constexpr float kMinColorDistance = 8.0f;  // mean delta E, in colour and with deuteranopia
constexpr float kMinGreyDistance = 5.0f;   // mean |delta L*|

// Every material name the board can ask of a theme, from the board's own tables.
std::vector<std::string> ThemeNames(const std::string& theme) {
  for (int n = 0; n < tessera::themes::kThemeCount; ++n)
    if (tessera::themes::ThemeFolder(n) == "Materials/" + theme + "/") {
      const auto names = tessera::themes::ThemeMaterialNames(n);
      return {names.begin(), names.end()};
    }
  ADD_FAILURE() << "no theme " << theme;
  return {};
}

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

vec3 LinearToLab(vec3 rgb) {
  const vec3 xyz{0.4124f * rgb.r + 0.3576f * rgb.g + 0.1805f * rgb.b, 0.2126f * rgb.r + 0.7152f * rgb.g + 0.0722f * rgb.b,
                 0.0193f * rgb.r + 0.1192f * rgb.g + 0.9505f * rgb.b};
  const vec3 n = xyz / vec3(0.95047f, 1.0f, 1.08883f);
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  const vec3 fn{f(n.x), f(n.y), f(n.z)};
  return {116.0f * fn.y - 16.0f, 500.0f * (fn.x - fn.y), 200.0f * (fn.y - fn.z)};
}

// Deuteranopia, full severity (Machado, Oliveira and Fernandes 2009), on linear RGB.
vec3 Deuteranope(vec3 rgb) {
  return glm::clamp(vec3(0.367322f * rgb.r + 0.860646f * rgb.g - 0.227968f * rgb.b,
                         0.280085f * rgb.r + 0.672501f * rgb.g + 0.047413f * rgb.b,
                         -0.011820f * rgb.r + 0.042940f * rgb.g + 0.968881f * rgb.b),
                    0.0f, 1.0f);
}

// A face as the player sees it on a tile: 48 px, over the tile's ivory.
struct Seen {
  std::vector<vec3> lab, deutan;
};

Seen Look(const Image& picture) {
  const Image small = baker::Downscale(picture, kTileSize, kTileSize);
  Seen seen;
  for (const vec4& p : small.pixels) {
    const vec3 srgb = glm::mix(vec3(0.98f, 0.96f, 0.9f), vec3(p), p.a);
    const vec3 lin{ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b)};
    seen.lab.push_back(LinearToLab(lin));
    seen.deutan.push_back(LinearToLab(Deuteranope(lin)));
  }
  return seen;
}

struct Distance {
  float color = 0, grey = 0, deutan = 0;
};

// Mean difference over the pixels where either face has ink (differs from the
// shared background by more than a just-noticeable step), so that a large plain
// background does not water down a difference in the pictures themselves.
Distance Compare(const Seen& a, const Seen& b, const Seen& background) {
  constexpr float kInk = 6.0f;
  Distance d;
  int ink = 0;
  for (std::size_t i = 0; i < a.lab.size(); ++i) {
    const bool inkA = glm::length(a.lab[i] - background.lab[i]) > kInk;
    const bool inkB = glm::length(b.lab[i] - background.lab[i]) > kInk;
    if (!inkA && !inkB) continue;
    ++ink;
    d.color += glm::length(a.lab[i] - b.lab[i]);
    d.grey += std::abs(a.lab[i].x - b.lab[i].x);
    d.deutan += glm::length(a.deutan[i] - b.deutan[i]);
  }
  const auto n = static_cast<float>(std::max(ink, 1));
  return {d.color / n, d.grey / n, d.deutan / n};
}

Image Load(const std::string& path) {
  Image image;
  std::string error;
  EXPECT_TRUE(baker::LoadPng(path, image, error)) << error;
  return image;
}

std::string FacePath(const std::string& theme, const std::string& name) {
  return std::string(TESSERA_ASSET_DIR) + "/Materials/" + theme + "/" + name + ".png";
}

// The theme's background alone: the median of all faces, pixel by pixel and channel by channel.
Seen Background(const std::vector<Seen>& faces) {
  Seen bg = faces.front();
  std::vector<float> values(faces.size());
  for (std::size_t i = 0; i < bg.lab.size(); ++i)
    for (int c = 0; c < 3; ++c) {
      for (std::size_t f = 0; f < faces.size(); ++f) values[f] = faces[f].lab[i][c];
      std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
      bg.lab[i][c] = values[values.size() / 2];
    }
  return bg;
}

class FaceArt : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
};

TEST_P(FaceArt, EveryFaceExistsAndDiffersFromEveryOther) {
  const std::string theme = GetParam();
  const std::vector<std::string> names = ThemeNames(theme);
  std::vector<Seen> seen;
  for (const auto& name : names) {
    const Image picture = Load(FacePath(theme, name));
    ASSERT_EQ(picture.width, 256) << name;
    ASSERT_EQ(picture.height, 256) << name;
    seen.push_back(Look(picture));
  }
  const Seen background = Background(seen);
  Distance closest{1e9f, 1e9f, 1e9f};
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      const Distance d = Compare(seen[i], seen[j], background);
      EXPECT_GE(d.color, kMinColorDistance) << names[i] << " and " << names[j] << " look alike in colour";
      EXPECT_GE(d.grey, kMinGreyDistance) << names[i] << " and " << names[j] << " look alike in grey";
      EXPECT_GE(d.deutan, kMinColorDistance) << names[i] << " and " << names[j] << " look alike with deuteranopia";
      closest = {std::min(closest.color, d.color), std::min(closest.grey, d.grey), std::min(closest.deutan, d.deutan)};
    }
  std::printf("%s: %zu faces; closest pair: colour %.1f, grey %.1f, deuteranopia %.1f\n", theme.c_str(), names.size(),
              static_cast<double>(closest.color), static_cast<double>(closest.grey), static_cast<double>(closest.deutan));
}

INSTANTIATE_TEST_SUITE_P(Themes, FaceArt, ::testing::Values("Dimand", "Fruit", "Oracle", "Plant"));

// The measure itself, on faces made to be confused: a face nudged by one pixel is
// "the same"; its grey copy differs in colour but not in grey; its copy as a
// deuteranope sees it differs in colour but not for a deuteranope. Without these
// the thresholds above could pass anything.
TEST(FaceArtMeasure, TellsColourGreyAndDeuteranopiaApart) {
  IMG_Init(IMG_INIT_PNG);
  const Image apple = Load(FacePath("Fruit", "frb_apple"));
  Image nudged = apple, grey = apple, deutan = apple;
  auto toSrgb = [](float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; };
  for (int y = 0; y < apple.height; ++y)
    for (int x = 0; x < apple.width; ++x) {
      nudged.at(x, y) = apple.at(std::max(0, x - 1), y);
      const vec4 p = apple.at(x, y);
      const vec3 lin{ToLinear(p.r), ToLinear(p.g), ToLinear(p.b)};
      const float luminance = toSrgb(0.2126f * lin.r + 0.7152f * lin.g + 0.0722f * lin.b);
      grey.at(x, y) = vec4(vec3(luminance), p.a);
      const vec3 d = Deuteranope(lin);
      deutan.at(x, y) = vec4(toSrgb(d.r), toSrgb(d.g), toSrgb(d.b), p.a);
    }
  const Seen seenApple = Look(apple);
  const Seen background = Look(Image(apple.width, apple.height));  // bare ivory
  const Distance same = Compare(seenApple, Look(nudged), background);
  EXPECT_LT(same.color, kMinColorDistance);
  EXPECT_LT(same.grey, kMinGreyDistance);
  EXPECT_LT(same.deutan, kMinColorDistance);
  const Distance toGrey = Compare(seenApple, Look(grey), background);
  EXPECT_GE(toGrey.color, kMinColorDistance);
  EXPECT_LT(toGrey.grey, kMinGreyDistance);
  const Distance toDeutan = Compare(seenApple, Look(deutan), background);
  EXPECT_GE(toDeutan.color, kMinColorDistance);
  EXPECT_LT(toDeutan.deutan, kMinColorDistance);
}

}  // namespace
