#include "tools/baker/gems.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace baker {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const vec2 kLight = glm::normalize(vec2(-0.6f, -0.8f));  // from the top left (y down)

Contour Silhouette(int cut, vec2 c) {
  Contour s;
  switch (cut) {
    case 0:
      return Ellipse(c, vec2(31), 16, -90);
    case 1: {
      const float w = 23, h = 30, k = 9;
      return {{c.x - w + k, c.y - h}, {c.x + w - k, c.y - h}, {c.x + w, c.y - h + k}, {c.x + w, c.y + h - k},
              {c.x + w - k, c.y + h}, {c.x - w + k, c.y + h}, {c.x - w, c.y + h - k}, {c.x - w, c.y - h + k}};
    }
    case 2: {
      // Pointed at top and bottom: x = w (1 - t^2), tips where the sides meet at an angle.
      for (int i = 0; i <= 8; ++i) {
        const float t = -1.0f + static_cast<float>(i) / 4.0f;
        s.push_back({c.x + 24.0f * (1 - t * t), c.y + 39.0f * t});
      }
      for (int i = 7; i >= 1; --i) {
        const float t = -1.0f + static_cast<float>(i) / 4.0f;
        s.push_back({c.x - 24.0f * (1 - t * t), c.y + 39.0f * t});
      }
      return s;
    }
    case 3:
    default: {
      // Triangle with gently bowed sides, point down.
      const vec2 corners[3] = {c + vec2(-38, -24), c + vec2(38, -24), c + vec2(0, 40)};
      for (int k = 0; k < 3; ++k) {
        const vec2 a = corners[k], b = corners[(k + 1) % 3];
        const vec2 n = glm::normalize(vec2(b.y - a.y, a.x - b.x));
        for (int i = 0; i < 5; ++i) {
          const float t = static_cast<float>(i) / 5.0f;
          s.push_back(glm::mix(a, b, t) - n * (std::sin(t * kPi) * 4.0f));
        }
      }
      return s;
    }
  }
}

Contour Scaled(const Contour& shape, vec2 c, float k) {
  Contour out;
  for (vec2 p : shape) out.push_back(c + (p - c) * k);
  return out;
}

vec4 Shade(vec4 base, float s) {
  // s < 1 darkens, s > 1 mixes towards white: facets catch light, they do not change hue.
  if (s <= 1) return vec4(glm::vec3(base) * s, 1);
  return vec4(glm::mix(glm::vec3(base), glm::vec3(1.0f), std::min(1.0f, s - 1.0f)), 1);
}

vec2 Centroid(const Contour& c) {
  vec2 sum(0.0f);
  for (vec2 p : c) sum += p;
  return sum / static_cast<float>(c.size());
}

void Facet(Image& image, const Contour& facet, vec2 centre, vec4 base, float bias) {
  vec2 d = Centroid(facet) - centre;
  const float len = glm::length(d);
  d = len > 1e-4f ? d / len : vec2(0.0f);
  const float s = 0.72f + 0.42f * glm::dot(d, kLight) + bias;
  FillContours(image, {facet}, Paint::Color(Shade(base, s)));
}

void DrawCut(Image& image, const Contour& outline, vec2 c, vec4 base, bool stepCut) {
  const std::size_t n = outline.size();
  if (stepCut) {
    // Concentric steps, each ring split into trapezoids.
    const float rings[] = {1.0f, 0.8f, 0.62f, 0.46f};
    for (int r = 0; r < 3; ++r) {
      const Contour a = Scaled(outline, c, rings[r]), b = Scaled(outline, c, rings[r + 1]);
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        Facet(image, {a[i], a[j], b[j], b[i]}, c, base, r % 2 == 0 ? 0.0f : 0.14f);
      }
    }
    FillContours(image, {Scaled(outline, c, rings[3])},
                 Paint{Paint::Linear, Shade(base, 1.25f), Shade(base, 0.85f), c + vec2(-12, -14), c + vec2(12, 14)});
    return;
  }
  // Brilliant: crown triangles from the girdle to the star ring, then star facets and the table.
  const Contour girdle = outline, star = Scaled(outline, c, 0.72f), table = Scaled(outline, c, 0.46f);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    const vec2 mid = (star[i] + star[j]) * 0.5f;
    Facet(image, {girdle[i], girdle[j], mid}, c, base, 0.1f);
    Facet(image, {girdle[i], mid, star[i]}, c, base, -0.12f);
    Facet(image, {star[i], mid, table[i]}, c, base, 0.2f);
    Facet(image, {mid, table[j], table[i]}, c, base, -0.02f);
  }
  FillContours(image, {table}, Paint{Paint::Linear, Shade(base, 1.3f), Shade(base, 0.9f), c + vec2(-10, -12), c + vec2(10, 12)});
}

void Sparkle(Image& image, vec2 p, float r) {
  FillContours(image, {Star(p, 4, r, r * 0.18f, 0)}, Paint::Color({1, 1, 1, 0.95f}));
  FillContours(image, {Ellipse(p, vec2(r * 0.28f), 16)}, Paint::Color({1, 1, 1, 1}));
}

// Gold settings behind the gem, one shape per group of five, so that groups
// whose colours look alike in grey (or to a deuteranope) still differ in form.
void Setting(Image& image, int kind, float u) {
  std::vector<Contour> shape;
  const vec2 c = vec2(50, 52) * u;
  switch (kind) {
    case 1: {  // ring
      Contour outer = Ellipse(c, vec2(43.5f * u), 72), inner = Ellipse(c, vec2(38.5f * u), 72);
      std::reverse(inner.begin(), inner.end());
      shape = {outer, inner};
      break;
    }
    case 2: {  // square frame
      Contour outer = RoundRect(vec2(8, 10) * u, vec2(84, 84) * u, 12 * u), inner = RoundRect(vec2(13, 15) * u, vec2(74, 74) * u, 8 * u);
      std::reverse(inner.begin(), inner.end());
      shape = {outer, inner};
      break;
    }
    case 3: {  // diamond frame
      const std::vector<vec2> d = {c + vec2(0, -44) * u, c + vec2(44, 0) * u, c + vec2(0, 44) * u, c + vec2(-44, 0) * u};
      shape = Stroke(d, 5.5f * u, true);
      break;
    }
    case 4:  // rays
      for (int k = 0; k < 8; ++k) {
        const float a = glm::radians(22.5f + 45.0f * static_cast<float>(k));
        const vec2 dir{std::cos(a), std::sin(a)};
        for (Contour& part : Stroke({c + dir * (36.0f * u), c + dir * (47.0f * u)}, 7.0f * u)) shape.push_back(part);
      }
      break;
    default:
      return;
  }
  const Paint gold{Paint::Linear, {0.78f, 0.6f, 0.25f, 1}, {0.45f, 0.32f, 0.1f, 1}, vec2(0, 10) * u, vec2(0, 95) * u};
  FillContours(image, shape, gold, kind != 1 && kind != 2);
}

}  // namespace

void DrawGem(Image& image, const GemStyle& style, int cut) {
  const float u = static_cast<float>(image.width) / 100.0f;
  Setting(image, style.setting, u);
  const vec2 c = vec2(50, 52) * u;
  Contour outline = Silhouette(cut, vec2(50, 52));
  for (vec2& p : outline) p *= u;

  Image shadow(image.width, image.height);
  FillContours(shadow, {Scaled(outline, c, 1.02f)}, Paint::Color({0.1f, 0.07f, 0.04f, 0.55f}));
  Blur(shadow, 3.0f * u);
  DrawImage(image, shadow, vec2(1.5f, 3.0f) * u, {static_cast<float>(image.width), static_cast<float>(image.height)});

  // A dark rim first, so light gems still stand off the pale background.
  FillContours(image, Stroke(outline, 2.6f * u, true), Paint::Color(Shade(style.color, 0.38f)));
  DrawCut(image, outline, c, style.color, cut == 1 || cut == 3);
  FillContours(image, Stroke(outline, 1.0f * u, true), Paint::Color(Shade(style.color, 1.45f)));
  Sparkle(image, c + vec2(-11, -13) * u, 7.0f * u);
  Sparkle(image, c + vec2(13, 10) * u, 3.5f * u);
}

}  // namespace baker
