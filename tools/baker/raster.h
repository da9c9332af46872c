#pragma once
// A small anti-aliased vector rasterizer for baking art: filled contours with
// non-zero winding, solid and gradient paints, blurred layers and image blits.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace baker {

using glm::vec2;
using glm::vec4;

// Straight (not premultiplied) RGBA, components 0..1.
struct Image {
  int width = 0, height = 0;
  std::vector<vec4> pixels;
  Image() = default;
  Image(int w, int h, vec4 fill = vec4(0.0f)) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}
  vec4& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
  const vec4& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  // Bilinear sample at pixel-space coordinates (centres at +0.5), transparent outside.
  vec4 Sample(float x, float y) const;
};

struct Paint {
  enum Kind { Solid, Linear, Radial } kind = Solid;
  vec4 c0{1.0f}, c1{1.0f};
  vec2 p0{0.0f}, p1{0.0f};  // linear: from p0 to p1; radial: centre p0, p1.x radius
  vec4 At(vec2 p) const;
  static Paint Color(vec4 c) { return {Solid, c, c, {}, {}}; }
};

using Contour = std::vector<vec2>;

// Source-over blend of a straight-alpha colour with coverage.
void Blend(vec4& dst, vec4 src, float coverage);

// Fills the union of the contours (each made counter-clockwise first) with anti-aliasing.
// With orient false the contours keep their direction, so a reversed inner contour cuts a hole.
void FillContours(Image& image, const std::vector<Contour>& contours, const Paint& paint, bool orient = true);

// Shapes as contours.
Contour Ellipse(vec2 centre, vec2 radius, int segments = 72, float startDeg = 0);
Contour RoundRect(vec2 min, vec2 size, float radius);
Contour Star(vec2 centre, int points, float outer, float inner, float rotationDeg);
// Outline of a polyline of the given width, with round joins and caps (several contours).
std::vector<Contour> Stroke(const std::vector<vec2>& points, float width, bool closed = false);

// Gaussian-like blur (three box passes) of the whole image.
void Blur(Image& image, float radius);
// Draws src scaled to the rectangle (pixel units) over dst, times a tint.
void DrawImage(Image& dst, const Image& src, vec2 min, vec2 size, vec4 tint = vec4(1.0f), float opacity = 1.0f);
// Composites src over dst at the same size.
void Composite(Image& dst, const Image& src, float opacity = 1.0f);
// Replaces every pixel's colour by `color`, keeping alpha times color.a (for shadows).
void Colorize(Image& image, vec4 color);
// Box-filtered downscale to the given size.
Image Downscale(const Image& src, int width, int height);

bool SavePng(const Image& image, const std::string& path, std::string& error);
bool LoadPng(const std::string& path, Image& image, std::string& error);

vec4 ParseColor(const std::string& text, bool& ok);

}  // namespace baker
