#pragma once
// Glyphs rendered with SDL2_ttf into one GL texture on first use (shelf packing),
// each from the first font of the set that has it. UI text is drawn from it at
// any size by scaling quads.

#include <cstdint>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/desktop/font_set.h"

namespace desktop {

struct Glyph {
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  glm::vec2 size{0.0f};  // pixels at the atlas size
  float advance = 0;
  float yOffset = 0;  // pixels down from the line top (fallback fonts have other ascents)
};

class TextAtlas {
 public:
  static constexpr int kPixelSize = 56;  // rendering size of the atlas glyphs
  static constexpr int kAtlasSize = 1024;

  TextAtlas() = default;
  ~TextAtlas();
  TextAtlas(const TextAtlas&) = delete;
  TextAtlas& operator=(const TextAtlas&) = delete;

  bool Init(std::string& error);
  unsigned texture() const { return texture_; }
  float lineHeight() const { return static_cast<float>(lineHeight_); }
  // Null when the code point cannot be drawn.
  const Glyph* Get(std::uint32_t codepoint, bool bold);

 private:
  FontSet fonts_{kPixelSize};
  unsigned texture_ = 0;
  int lineHeight_ = 0;
  int penX_ = 1, penY_ = 1, shelfHeight_ = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

// Next code point of a UTF-8 string, advancing i.
std::uint32_t NextCodepoint(const std::string& s, std::size_t& i);

}  // namespace desktop
