/*
 * Fills contours into a float RGBA image by scanline coverage, and supplies the shapes, blurs,
 * scaled blits and PNG reading and writing around that. Shape builders return plain point lists,
 * FillContours turns them into a coverage value per pixel, Paint::At gives the colour there, and
 * Blend lays it over what the image holds. Pixels are stored with straight alpha, so code that
 * averages them first multiplies colour by alpha and divides it out afterwards. Nothing is shared
 * between calls but the images passed in.
 */
#include "tools/baker/raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace baker {

namespace {

constexpr int kSubRows = 5;  // vertical samples per pixel row

// Shoelace formula, with the last point joined to the first. The sign gives the direction: (0,0),
// (1,0), (1,1), (0,1) yields +1, and the same points reversed yield -1.
float SignedArea(const Contour& c) {
  float a = 0;
  for (std::size_t i = 0, n = c.size(); i < n; ++i) {
    const vec2 p = c[i], q = c[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a * 0.5f;
}

// Where a contour edge meets a sample line: winding is +1 for an edge running towards larger y and
// -1 for one running back.
struct Crossing {
  float x;
  int winding;
};

}  // namespace

vec4 Image::Sample(float x, float y) const {
  // Pixel centres lie at +0.5, so the shift makes whole numbers fall on centres: x = 1.0 becomes
  // 0.5, an equal mix of columns 0 and 1.
  x -= 0.5f;
  y -= 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto get = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= width || py >= height) return vec4(0.0f);
    const vec4 c = at(px, py);
    return vec4(glm::vec3(c) * c.a, c.a);  // premultiply so edges do not darken
  };
  const vec4 top = glm::mix(get(x0, y0), get(x0 + 1, y0), fx);
  const vec4 bottom = glm::mix(get(x0, y0 + 1), get(x0 + 1, y0 + 1), fx);
  vec4 p = glm::mix(top, bottom, fy);
  if (p.a > 1e-6f) p = vec4(glm::vec3(p) / p.a, p.a);
  return p;
}

vec4 Paint::At(vec2 p) const {
  switch (kind) {
    case Solid:
      return c0;
    case Linear: {
      const vec2 d = p1 - p0;
      // t is the projection of p onto the gradient line, held to 0..1 so the end colours continue
      // beyond it. From (0,0) to (10,0), the point (2.5,7) gives 25 / 100 = 0.25. If both ends
      // coincide, c0 is used and nothing is divided by zero.
      const float len2 = glm::dot(d, d);
      const float t = len2 > 0 ? std::clamp(glm::dot(p - p0, d) / len2, 0.0f, 1.0f) : 0.0f;
      return glm::mix(c0, c1, t);
    }
    case Radial: {
      const float t = p1.x > 0 ? std::clamp(glm::length(p - p0) / p1.x, 0.0f, 1.0f) : 0.0f;
      return glm::mix(c0, c1, t);
    }
  }
  return c0;
}

void Blend(vec4& dst, vec4 src, float coverage) {
  const float a = std::clamp(src.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  // Opaque black at coverage 0.25 over opaque white gives a = 0.25, outA = 1 and a grey of 0.75.
  // The old colour is weighted by its own alpha, so the colour stored in a fully transparent pixel
  // does not show through.
  const float outA = a + dst.a * (1 - a);
  if (outA <= 1e-6f) {
    dst = vec4(0.0f);
    return;
  }
  const glm::vec3 rgb = (glm::vec3(src) * a + glm::vec3(dst) * dst.a * (1 - a)) / outA;
  dst = vec4(rgb, outA);
}

// For each pixel row, kSubRows sample lines are cut with all edges, and the stretches where the
// winding is not zero add their exact horizontal cover to `coverage`. Each pixel is then blended
// once for the whole row, so overlapping contours do not darken a translucent paint twice. Parts
// outside the image are cut off.
void FillContours(Image& image, const std::vector<Contour>& input, const Paint& paint, bool orient) {
  std::vector<Contour> contours;
  float minY = 1e9f, maxY = -1e9f;
  for (const Contour& c : input) {
    if (c.size() < 3) continue;
    contours.push_back(c);
    if (orient && SignedArea(contours.back()) < 0) std::reverse(contours.back().begin(), contours.back().end());
    for (vec2 p : c) {
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  }
  if (contours.empty()) return;
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(image.height - 1, static_cast<int>(std::ceil(maxY)));
  std::vector<float> coverage(static_cast<std::size_t>(image.width) + 2);
  std::vector<Crossing> crossings;
  for (int y = y0; y <= y1; ++y) {
    std::fill(coverage.begin(), coverage.end(), 0.0f);
    int spanMin = image.width, spanMax = -1;
    for (int s = 0; s < kSubRows; ++s) {
      const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / kSubRows;
      crossings.clear();
      for (const Contour& c : contours) {
        for (std::size_t i = 0, n = c.size(); i < n; ++i) {
          const vec2 a = c[i], b = c[(i + 1) % n];
          // The half-open test counts a vertex lying exactly on the sample line once rather than
          // twice, and skips horizontal edges, which keeps the division below away from zero.
          if ((a.y <= sy) == (b.y <= sy)) continue;
          const float t = (sy - a.y) / (b.y - a.y);
          crossings.push_back({a.x + t * (b.x - a.x), b.y > a.y ? 1 : -1});
        }
      }
      std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
      int winding = 0;
      for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        // The sum is updated before any clipping, so edges left of the image still count for the
        // stretches to their right.
        winding += crossings[i].winding;
        if (winding == 0) continue;
        const float xa = std::clamp(crossings[i].x, 0.0f, static_cast<float>(image.width));
        const float xb = std::clamp(crossings[i + 1].x, 0.0f, static_cast<float>(image.width));
        if (xb <= xa) continue;
        // xb may equal the image width, so ib is held to the last column; that column then gets xb
        // - ib = 1, its full share.
        const int ia = static_cast<int>(xa), ib = std::min(static_cast<int>(xb), image.width - 1);
        spanMin = std::min(spanMin, ia);
        spanMax = std::max(spanMax, ib);
        const float w = 1.0f / kSubRows;
        if (ia == ib) {
          coverage[static_cast<std::size_t>(ia)] += (xb - xa) * w;
          continue;
        }
        // A stretch from 2.25 to 4.5 gives pixel 2 a share of 0.75, pixel 3 all of it and pixel 4
        // a share of 0.5, each times the sample line's weight of 1/5.
        coverage[static_cast<std::size_t>(ia)] += (static_cast<float>(ia + 1) - xa) * w;
        for (int x = ia + 1; x < ib; ++x) coverage[static_cast<std::size_t>(x)] += w;
        coverage[static_cast<std::size_t>(ib)] += (xb - static_cast<float>(ib)) * w;
      }
    }
    for (int x = spanMin; x <= spanMax; ++x) {
      const float cov = std::min(1.0f, coverage[static_cast<std::size_t>(x)]);
      if (cov <= 0.001f) continue;
      Blend(image.at(x, y), paint.At({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), cov);
    }
  }
}

// Points run by growing angle, which gives a positive SignedArea. The first point is not repeated
// at the end, as the fill joins last to first.
Contour Ellipse(vec2 centre, vec2 radius, int segments, float startDeg) {
  Contour c;
  c.reserve(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    const float a = glm::radians(startDeg) + 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    c.push_back(centre + radius * vec2(std::cos(a), std::sin(a)));
  }
  return c;
}

Contour RoundRect(vec2 min, vec2 size, float radius) {
  // Limits the radius to half the shorter side, so corner arcs meet at most: a 40 by 10 box asked
  // for radius 8 gets 5.
  radius = std::min({radius, size.x * 0.5f, size.y * 0.5f});
  Contour c;
  const vec2 corners[4] = {{min.x + size.x - radius, min.y + size.y - radius},
                           {min.x + radius, min.y + size.y - radius},
                           {min.x + radius, min.y + radius},
                           {min.x + size.x - radius, min.y + radius}};
  // Each corner is a quarter turn of 11 points, 9 degrees apart, starting at the corner with the
  // largest x and y. The straight sides come from joining one arc's end to the next one's start.
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= 10; ++i) {
      const float a = glm::radians(90.0f * static_cast<float>(k) + 9.0f * static_cast<float>(i));
      c.push_back(corners[k] + radius * vec2(std::cos(a), std::sin(a)));
    }
  }
  return c;
}

Contour Star(vec2 centre, int points, float outer, float inner, float rotationDeg) {
  Contour c;
  // Outer and inner points alternate at half the tip spacing, 36 degrees for five points. The -90
  // degrees put the first tip at the smallest y, the top of the image.
  for (int i = 0; i < points * 2; ++i) {
    const float r = (i % 2 == 0) ? outer : inner;
    const float a = glm::radians(rotationDeg - 90.0f) + std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
    c.push_back(centre + r * vec2(std::cos(a), std::sin(a)));
  }
  return c;
}

// One rectangle per segment plus a disc at each point for joins and caps; a single point gives
// just a disc. The rectangles have negative SignedArea and the discs positive, so the result needs
// FillContours with orient left on: otherwise -1 and +1 would cancel where they overlap.
std::vector<Contour> Stroke(const std::vector<vec2>& points, float width, bool closed) {
  std::vector<Contour> out;
  const float h = width * 0.5f;
  const std::size_t n = points.size();
  const std::size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
  for (std::size_t i = 0; i < segments; ++i) {
    const vec2 a = points[i], b = points[(i + 1) % n];
    vec2 d = b - a;
    const float len = glm::length(d);
    // Points that nearly coincide have no usable direction to divide out; their discs cover the
    // spot anyway.
    if (len < 1e-5f) continue;
    d /= len;
    const vec2 nrm{-d.y * h, d.x * h};
    out.push_back({a + nrm, b + nrm, b - nrm, a - nrm});
  }
  for (vec2 p : points) out.push_back(Ellipse(p, vec2(h), 24));
  return out;
}

void Blur(Image& image, float radius) {
  // Radius 10 gives r = 5, a window of 11 pixels. Below 3.4 r stays at 1, so even a radius of 0
  // blurs a little.
  const int r = std::max(1, static_cast<int>(radius / 1.7f));
  std::vector<vec4> tmp(image.pixels.size());
  auto pass = [&](bool horizontal) {
    const int w = image.width, hgt = image.height;
    const int lines = horizontal ? hgt : w, len = horizontal ? w : hgt;
    for (int l = 0; l < lines; ++l) {
      auto idx = [&](int i) { return static_cast<std::size_t>(horizontal ? l * w + i : i * w + l); };
      vec4 sum(0.0f);
      // Fills the window for pixel 0, repeating the border pixel for places outside. From there
      // each step adds the pixel entering and subtracts the one leaving, so the cost does not grow
      // with the radius.
      for (int i = -r; i <= r; ++i) {
        const int k = std::clamp(i, 0, len - 1);
        const vec4 c = image.pixels[idx(k)];
        sum += vec4(glm::vec3(c) * c.a, c.a);
      }
      for (int i = 0; i < len; ++i) {
        tmp[idx(i)] = sum / static_cast<float>(2 * r + 1);
        const vec4 out = image.pixels[idx(std::clamp(i - r, 0, len - 1))];
        const vec4 in = image.pixels[idx(std::clamp(i + r + 1, 0, len - 1))];
        sum += vec4(glm::vec3(in) * in.a, in.a) - vec4(glm::vec3(out) * out.a, out.a);
      }
    }
    // Written back only after the whole pass, because the sliding sum still reads unblurred pixels
    // that lie behind it.
    for (std::size_t i = 0; i < tmp.size(); ++i) {
      const vec4 p = tmp[i];
      image.pixels[i] = p.a > 1e-6f ? vec4(glm::vec3(p) / p.a, p.a) : vec4(0.0f);
    }
  };
  for (int k = 0; k < 3; ++k) {
    pass(true);
    pass(false);
  }
}

void DrawImage(Image& dst, const Image& src, vec2 min, vec2 size, vec4 tint, float opacity) {
  if (src.width == 0 || size.x <= 0 || size.y <= 0) return;
  const int x0 = std::max(0, static_cast<int>(std::floor(min.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(min.y)));
  const int x1 = std::min(dst.width, static_cast<int>(std::ceil(min.x + size.x)));
  const int y1 = std::min(dst.height, static_cast<int>(std::ceil(min.y + size.y)));
  const float sx = static_cast<float>(src.width) / size.x, sy = static_cast<float>(src.height) / size.y;
  // Minification: average a few taps so shrunken glyphs stay smooth.
  const int taps = std::clamp(static_cast<int>(std::ceil(std::max(sx, sy))), 1, 4);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      vec4 acc(0.0f);
      for (int ty = 0; ty < taps; ++ty)
        for (int tx = 0; tx < taps; ++tx) {
          // Maps the tap's place in the target pixel back to the source. With 128 source pixels
          // over a width of 64, sx is 2 and there are 2 taps: the first target pixel reads 0.25 *
          // 2 = 0.5 and 0.75 * 2 = 1.5, the centres of the first two source pixels.
          const float px = (static_cast<float>(x) + (static_cast<float>(tx) + 0.5f) / static_cast<float>(taps) - min.x) * sx;
          const float py = (static_cast<float>(y) + (static_cast<float>(ty) + 0.5f) / static_cast<float>(taps) - min.y) * sy;
          const vec4 c = src.Sample(px, py);
          acc += vec4(glm::vec3(c) * c.a, c.a);
        }
      acc /= static_cast<float>(taps * taps);
      if (acc.a <= 1e-5f) continue;
      vec4 c(glm::vec3(acc) / acc.a, acc.a);
      c *= tint;
      Blend(dst.at(x, y), c, opacity);
    }
}

void Composite(Image& dst, const Image& src, float opacity) {
  // Pixels are paired by index, so both images need the same width for rows to line up; the second
  // bound only prevents reading past a smaller src.
  for (std::size_t i = 0; i < dst.pixels.size() && i < src.pixels.size(); ++i) Blend(dst.pixels[i], src.pixels[i], opacity);
}

void Colorize(Image& image, vec4 color) {
  for (vec4& p : image.pixels) p = vec4(glm::vec3(color), p.a * color.a);
}

Image Downscale(const Image& src, int width, int height) {
  Image out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Whole source pixels are shared out, so boxes can differ in size: from 100 to 40 wide, x =
      // 0 takes columns 0 to 1 and x = 1 takes 2 to 4. The max keeps at least one column when the
      // target is larger than the source.
      const int sx0 = x * src.width / width, sx1 = std::max(sx0 + 1, (x + 1) * src.width / width);
      const int sy0 = y * src.height / height, sy1 = std::max(sy0 + 1, (y + 1) * src.height / height);
      vec4 acc(0.0f);
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) {
          const vec4 c = src.at(sx, sy);
          acc += vec4(glm::vec3(c) * c.a, c.a);
        }
      acc /= static_cast<float>((sx1 - sx0) * (sy1 - sy0));
      out.at(x, y) = acc.a > 1e-6f ? vec4(glm::vec3(acc) / acc.a, acc.a) : vec4(0.0f);
    }
  return out;
}

bool SavePng(const Image& image, const std::string& path, std::string& error) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // Clamped first, since a value above 1 would not fit a byte after scaling.
      const vec4 c = glm::clamp(image.at(x, y), 0.0f, 1.0f);
      // Rows are stepped by the surface's pitch, which may be larger than width * 4.
      std::uint8_t* p = bytes + y * surface->pitch + x * 4;
      for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
    }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) error = std::string("cannot write ") + path + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

bool LoadPng(const std::string& path, Image& image, std::string& error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    error = std::string("cannot read ") + path + ": " + IMG_GetError();
    return false;
  }
  // Brings palette, grey or RGB files to four bytes per pixel in R, G, B, A order, which the loop
  // below relies on. `image` is not touched until this has succeeded.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  image = Image(rgba->w, rgba->h);
  const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x) {
      const std::uint8_t* p = bytes + y * rgba->pitch + x * 4;
      image.at(x, y) = vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
  SDL_FreeSurface(rgba);
  return true;
}

// Takes #RRGGBB or #RRGGBBAA; without the last pair alpha stays 1. "#FF8000" gives 1, 128 / 255
// and 0. On failure the result is white with ok false, so callers must look at ok and not at the
// colour.
vec4 ParseColor(const std::string& text, bool& ok) {
  ok = false;
  if (text.size() != 7 && text.size() != 9) return vec4(1.0f);
  if (text[0] != '#') return vec4(1.0f);
  vec4 c(1.0f);
  for (std::size_t k = 0; k * 2 + 1 < text.size(); ++k) {
    const std::string part = text.substr(1 + k * 2, 2);
    char* end = nullptr;
    const long v = std::strtol(part.c_str(), &end, 16);
    if (*end != '\0') return vec4(1.0f);
    c[static_cast<int>(k)] = static_cast<float>(v) / 255.0f;
  }
  ok = true;
  return c;
}

}  // namespace baker
