#pragma once
// Glyphs from the platform's fonts packed into one single-channel GL texture on
// first use (shelf packing); the texture reads as white with the glyph's
// coverage as alpha, so UI text draws with the sprites' shader at any size by
// scaling quads. The fonts are opened by the first label drawn, not before the
// first frame.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace render {

class RenderHost;
struct GlyphPicture;

struct Glyph {
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  glm::vec2 size{0.0f};  // pixels at the atlas size
  float advance = 0;
  float yOffset = 0;  // pixels down from the line top
};

class TextAtlas {
 public:
  static constexpr int kPixelSize = 56;  // rendering size of the atlas glyphs
  static constexpr int kAtlasSize = 1024;  // the width, and the most height
  static constexpr int kStartHeight = 128;

  explicit TextAtlas(RenderHost& host) : host_(host) {}
  ~TextAtlas();
  TextAtlas(const TextAtlas&) = delete;
  TextAtlas& operator=(const TextAtlas&) = delete;

  // Opens the fonts and makes the texture when first asked; false (logged once)
  // when the fonts cannot be opened, and every label then draws as blanks.
  bool Ready();
  unsigned texture() const { return texture_; }
  float lineHeight() const { return lineHeight_; }
  // Glyph v coordinates are of the full-height atlas: times this, of the texture.
  float vScale() const { return static_cast<float>(kAtlasSize) / static_cast<float>(height_); }
  // Null when the code point cannot be drawn.
  const Glyph* Get(std::uint32_t codepoint, bool bold);

 private:
  RenderHost& host_;
  bool tried_ = false, ready_ = false;
  unsigned texture_ = 0;
  float lineHeight_ = 0;
  // A cleared texture of that height; Grow also draws the glyphs so far into it.
  void Allocate(int height);
  void Grow(int height);
  void Upload(const GlyphPicture& picture, int x, int y);
  int height_ = 0;
  int penX_ = 1, penY_ = 1, shelfHeight_ = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

// Next code point of a UTF-8 string, advancing i; never reads past its end.
std::uint32_t NextCodepoint(const std::string& s, std::size_t& i);

}  // namespace render
