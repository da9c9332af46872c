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
      return Ellipse(c, vec2(28), 16, -90);
    case 1: {
      // Lying across, so that it stands apart from the round and the upright marquise.
      const float w = 35, h = 19, k = 7;
      return {{c.x - w + k, c.y - h}, {c.x + w - k, c.y - h}, {c.x + w, c.y - h + k}, {c.x + w, c.y + h - k},
              {c.x + w - k, c.y + h}, {c.x - w + k, c.y + h}, {c.x - w, c.y + h - k}, {c.x - w, c.y - h + k}};
    }
    case 2: {
      // Pointed at top and bottom: x = w (1 - t^2), tips where the sides meet at an angle.
      for (int i = 0; i <= 8; ++i) {
        const float t = -1.0f + static_cast<float>(i) / 4.0f;
        s.push_back({c.x + 19.0f * (1 - t * t), c.y + 40.0f * t});
      }
      for (int i = 7; i >= 1; --i) {
        const float t = -1.0f + static_cast<float>(i) / 4.0f;
        s.push_back({c.x - 19.0f * (1 - t * t), c.y + 40.0f * t});
      }
      return s;
    }
    case 3:
    default: {
      // Triangle with gently bowed sides, point up: its narrow top sets it
      // apart from the emerald cut lying across.
      const vec2 corners[3] = {c + vec2(0, -40), c + vec2(39, 26), c + vec2(-39, 26)};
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

Contour Polygon(vec2 c, float r, int corners, float startDeg) {
  Contour p;
  for (int k = 0; k < corners; ++k) {
    const float a = glm::radians(startDeg + 360.0f * static_cast<float>(k) / static_cast<float>(corners));
    p.push_back(c + r * vec2(std::cos(a), std::sin(a)));
  }
  return p;
}

void Add(std::vector<Contour>& shape, const std::vector<Contour>& parts) { shape.insert(shape.end(), parts.begin(), parts.end()); }

// Gold settings behind the gem and gold marks around it, a different pair for
// every group: gems of one cut then differ in form, not only in colour, which
// is all a colour-blind player or a small tile may show.
std::vector<Contour> Setting(int kind, vec2 c, float u) {
  std::vector<Contour> shape;
  switch (kind) {
    case 1:  // ring
      Add(shape, Stroke(Ellipse(c, vec2(41.0f * u), 72), 5.0f * u, true));
      break;
    case 2:  // square frame
      Add(shape, Stroke(RoundRect(vec2(10, 12) * u, vec2(80, 80) * u, 10 * u), 5.0f * u, true));
      break;
    case 3:  // diamond frame
      Add(shape, Stroke(Polygon(c, 44.0f * u, 4, -90), 5.5f * u, true));
      break;
    case 4:  // rays
      for (int k = 0; k < 8; ++k) {
        const float a = glm::radians(22.5f + 45.0f * static_cast<float>(k));
        const vec2 dir{std::cos(a), std::sin(a)};
        Add(shape, Stroke({c + dir * (36.0f * u), c + dir * (47.0f * u)}, 7.0f * u));
      }
      break;
    case 5:  // hexagon frame, flat top and bottom
      Add(shape, Stroke(Polygon(c, 45.0f * u, 6, 0), 5.0f * u, true));
      break;
    case 6:  // two thin rings
      Add(shape, Stroke(Ellipse(c, vec2(44.0f * u), 72), 3.0f * u, true));
      Add(shape, Stroke(Ellipse(c, vec2(37.0f * u), 72), 3.0f * u, true));
      break;
    case 7:  // triangle frame, point down
      Add(shape, Stroke(Polygon(c + vec2(0, -4) * u, 50.0f * u, 3, 90), 5.0f * u, true));
      break;
    default:
      break;
  }
  return shape;
}

std::vector<Contour> Studs(vec2 c, float u) {
  std::vector<Contour> shape;
  for (int k = 0; k < 4; ++k) {
    const vec2 s{k % 2 ? 1.0f : -1.0f, k / 2 ? 1.0f : -1.0f};
    shape.push_back(Ellipse(c + s * 38.0f * u, vec2(6.0f * u), 24));
  }
  return shape;
}

Paint Gold(float u) {
  return {Paint::Linear, {0.78f, 0.6f, 0.25f, 1}, {0.45f, 0.32f, 0.1f, 1}, vec2(0, 10) * u, vec2(0, 95) * u};
}

// A dark bronze plate behind the gem, cut to the setting's shape: a pale gem's
// outline then shows as clearly as a dark one's, and the plates of pale gems
// differ in form as much as their settings.
void Plate(Image& image, int setting, vec2 c, float u) {
  Contour plate;
  switch (setting) {
    case 2:
      plate = RoundRect(c - vec2(36) * u, vec2(72) * u, 8 * u);
      break;
    case 3:
      plate = Polygon(c, 40.0f * u, 4, -90);
      break;
    case 5:
      plate = Polygon(c, 40.0f * u, 6, 0);
      break;
    default:
      plate = Ellipse(c, vec2(36.0f * u), 72);
      break;
  }
  const Paint bronze{Paint::Linear, {0.42f, 0.29f, 0.1f, 1}, {0.2f, 0.13f, 0.04f, 1}, vec2(0, 15) * u, vec2(0, 90) * u};
  FillContours(image, {plate}, bronze);
}

}  // namespace

void DrawGem(Image& image, const GemStyle& style, int cut) {
  const float u = static_cast<float>(image.width) / 100.0f;
  const vec2 c = vec2(50, 52) * u;
  std::vector<Contour> gold = Setting(style.setting, c, u);
  if (style.mark == 1)
    for (Contour& stud : Studs(c, u)) gold.push_back(std::move(stud));
  if (!gold.empty()) FillContours(image, gold, Gold(u), true);  // overlapping parts as one
  if (style.mark == 2) Plate(image, style.setting, c, u);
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
