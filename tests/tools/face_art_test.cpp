// The baked face pictures: every material name of the four themes exists, and
// within a theme every two faces stay apart at play size (32 px) in colour, in
// grey, and as seen with either kind of red-green colour blindness
// (deuteranopia, protanopia) and with blue-yellow (tritanopia).

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "board/theme_materials.h"
#include "platform/render/meshes.h"
#include "tools/baker/raster.h"

namespace {

using baker::Image;
using glm::mat3;
using glm::vec3;
using glm::vec4;

using glm::vec2;

// A face on a tile of classic 250's opening view, the smallest a player is meant to read.
constexpr int kTileSize = 32;
// Mean per-pixel differences below which two faces count as look-alikes.
// CIE76 delta E of about 2.3 is a just-noticeable difference for flat colour;
// pictures need a wide margin over that to be told apart at a glance. A blue
// and a teal gem of one cut in one setting, told apart by hue alone, come out
// near 5.7 in grey and 8.1 for a tritanope: both must fail.
constexpr float kMinColorDistance = 9.0f;  // mean delta E, in colour and in each colour-blind sight
constexpr float kMinGreyDistance = 7.0f;   // mean |delta L*|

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

// Colour blindness at full severity (Machado, Oliveira and Fernandes 2009), on
// linear RGB; the matrices are written row by row.
enum Sight { kNormal, kDeuteranope, kProtanope, kTritanope, kSightCount };
constexpr std::array<const char*, kSightCount> kSightNames = {"colour", "deuteranopia", "protanopia", "tritanopia"};

vec3 SeenBy(Sight sight, vec3 rgb) {
  static const std::array<mat3, kSightCount> kRows = {
      mat3(1, 0, 0, 0, 1, 0, 0, 0, 1),
      mat3(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f),
      mat3(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f),
      mat3(1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f)};
  return glm::clamp(rgb * kRows[sight], 0.0f, 1.0f);  // row vector times the transposed rows
}

// A face as the player sees it on a tile: 32 px, over the tile's ivory, in
// CIELAB for each sight.
struct Seen {
  std::array<std::vector<vec3>, kSightCount> lab;
};

Seen Look(const Image& picture) {
  const Image small = baker::Downscale(picture, kTileSize, kTileSize);
  Seen seen;
  for (const vec4& p : small.pixels) {
    const vec3 srgb = glm::mix(vec3(0.98f, 0.96f, 0.9f), vec3(p), p.a);
    const vec3 lin{ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b)};
    for (int s = 0; s < kSightCount; ++s) seen.lab[s].push_back(LinearToLab(SeenBy(static_cast<Sight>(s), lin)));
  }
  return seen;
}

struct Distance {
  float grey = 0;
  std::array<float, kSightCount> color{};
};

// Mean difference over the pixels where either face has ink (differs from the
// shared background by more than a just-noticeable step), so that a large plain
// background does not water down a difference in the pictures themselves.
Distance Compare(const Seen& a, const Seen& b, const Seen& background) {
  constexpr float kInk = 6.0f;
  const std::vector<vec3>&la = a.lab[kNormal], &lb = b.lab[kNormal], &bg = background.lab[kNormal];
  Distance d;
  int ink = 0;
  for (std::size_t i = 0; i < la.size(); ++i) {
    if (glm::length(la[i] - bg[i]) <= kInk && glm::length(lb[i] - bg[i]) <= kInk) continue;
    ++ink;
    d.grey += std::abs(la[i].x - lb[i].x);
    for (int s = 0; s < kSightCount; ++s) d.color[s] += glm::length(a.lab[s][i] - b.lab[s][i]);
  }
  const auto n = static_cast<float>(std::max(ink, 1));
  d.grey /= n;
  for (float& c : d.color) c /= n;
  return d;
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
  std::vector<vec3>& lab = bg.lab[kNormal];
  std::vector<float> values(faces.size());
  for (std::size_t i = 0; i < lab.size(); ++i)
    for (int c = 0; c < 3; ++c) {
      for (std::size_t f = 0; f < faces.size(); ++f) values[f] = faces[f].lab[kNormal][i][c];
      std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
      lab[i][c] = values[values.size() / 2];
    }
  return bg;
}

class FaceArt : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
};

// The closest pairs of one measure, for the log: the art's margin at a glance.
struct Pair {
  float distance;
  std::size_t a, b;
};

void PrintClosest(const char* measure, std::vector<Pair> pairs, const std::vector<std::string>& names) {
  const auto shown = std::min<std::size_t>(3, pairs.size());
  std::partial_sort(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(shown), pairs.end(),
                    [](const Pair& x, const Pair& y) { return x.distance < y.distance; });
  std::printf("  closest in %s:", measure);
  for (std::size_t k = 0; k < shown; ++k)
    std::printf(" %s/%s %.1f", names[pairs[k].a].c_str(), names[pairs[k].b].c_str(), static_cast<double>(pairs[k].distance));
  std::printf("\n");
}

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
  std::vector<Pair> grey;
  std::array<std::vector<Pair>, kSightCount> color;
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      const Distance d = Compare(seen[i], seen[j], background);
      EXPECT_GE(d.grey, kMinGreyDistance) << names[i] << " and " << names[j] << " look alike in grey";
      grey.push_back({d.grey, i, j});
      for (int s = 0; s < kSightCount; ++s) {
        EXPECT_GE(d.color[s], kMinColorDistance) << names[i] << " and " << names[j] << " look alike in " << kSightNames[s];
        color[s].push_back({d.color[s], i, j});
      }
    }
  std::printf("%s: %zu faces\n", theme.c_str(), names.size());
  PrintClosest("grey", grey, names);
  for (int s = 0; s < kSightCount; ++s) PrintClosest(kSightNames[s], color[s], names);
}

INSTANTIATE_TEST_SUITE_P(Themes, FaceArt, ::testing::Values("Dimand", "Fruit", "Oracle", "Plant"));

// The measure itself, on faces made to be confused: a face nudged by one pixel is
// "the same"; its grey copy differs in colour but not in grey; its copy as a
// colour-blind eye sees it differs in colour but not for that eye. Without
// these the thresholds above could pass anything.
TEST(FaceArtMeasure, TellsColourGreyAndColourBlindSightApart) {
  IMG_Init(IMG_INIT_PNG);
  auto toSrgb = [](float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; };
  const Image face = Load(FacePath("Fruit", "frb_apple"));
  auto recoloured = [&](auto change) {
    Image copy = face;
    for (vec4& p : copy.pixels) {
      const vec3 lin{ToLinear(p.r), ToLinear(p.g), ToLinear(p.b)};
      const vec3 out = change(lin);
      p = vec4(toSrgb(out.r), toSrgb(out.g), toSrgb(out.b), p.a);
    }
    return copy;
  };
  Image nudged = face;
  for (int y = 0; y < face.height; ++y)
    for (int x = 0; x < face.width; ++x) nudged.at(x, y) = face.at(std::max(0, x - 1), y);
  const Seen seen = Look(face);
  const Seen background = Look(Image(face.width, face.height));  // bare ivory
  const Distance same = Compare(seen, Look(nudged), background);
  EXPECT_LT(same.grey, kMinGreyDistance);
  for (float c : same.color) EXPECT_LT(c, kMinColorDistance);

  const Distance toGrey = Compare(seen, Look(recoloured([](vec3 lin) {
                                    return vec3(0.2126f * lin.r + 0.7152f * lin.g + 0.0722f * lin.b);
                                  })),
                                  background);
  EXPECT_GE(toGrey.color[kNormal], kMinColorDistance);
  EXPECT_LT(toGrey.grey, kMinGreyDistance);
  for (int s = kDeuteranope; s < kSightCount; ++s) {
    const auto sight = static_cast<Sight>(s);
    const Distance d = Compare(seen, Look(recoloured([&](vec3 lin) { return SeenBy(sight, lin); })), background);
    EXPECT_GE(d.color[kNormal], kMinColorDistance) << kSightNames[s];
    EXPECT_LT(d.color[s], kMinColorDistance) << kSightNames[s];
  }
}

// The selection and hint markers lie over the whole tile: they outline its edge
// and leave the picture's colours as they are (a veil over it turned a teal gem
// green). The plate is stretched over kMarkerSize, the face over kFaceSize.
TEST(MarkerArt, OutlinesTheTileAndLeavesTheFaceClear) {
  IMG_Init(IMG_INIT_PNG);
  for (const char* name : {"marker_select", "marker_hint"}) {
    SCOPED_TRACE(name);
    const Image marker = Load(std::string(TESSERA_ASSET_DIR) + "/Effects/" + name + ".png");
    const vec2 size(static_cast<float>(marker.width), static_cast<float>(marker.height));
    auto pixel = [&](vec2 plate) {  // plate coordinates, from the centre
      const vec2 p = (plate / render::kMarkerSize + 0.5f) * size;
      return marker.at(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const vec2 face = render::kFaceSize * 0.5f;
    float over = 0;
    for (float y = -face.y; y <= face.y; y += 0.002f)
      for (float x = -face.x; x <= face.x; x += 0.002f) over = std::max(over, pixel({x, y}).a);
    EXPECT_LT(over, 2.0f / 255.0f) << "the marker covers the face";
    const vec2 edge = vec2(render::kTileSize) * 0.5f;
    for (vec2 side : {vec2(edge.x, 0), vec2(-edge.x, 0), vec2(0, edge.y), vec2(0, -edge.y)})
      EXPECT_GT(pixel(side).a, 0.5f) << "no outline at the tile's edge " << side.x << ", " << side.y;
  }
}

}  // namespace
