#include "platform/render/text_atlas.h"

#include <algorithm>
#include <vector>

#include "platform/render/gl.h"
#include "platform/render/render_host.h"

namespace render {

namespace {
#if defined(TESSERA_GLES)
constexpr std::size_t kTexelBytes = 2;
#else
constexpr std::size_t kTexelBytes = 1;
#endif
}  // namespace

std::uint32_t NextCodepoint(const std::string& s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  std::uint32_t cp = len == 1 ? c : (c & (0xFFu >> (len + 1)));
  for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3Fu);
  i += static_cast<std::size_t>(len);
  return cp;
}

TextAtlas::~TextAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool TextAtlas::Ready() {
  if (tried_) return ready_;
  tried_ = true;
  std::string error;
  if (!host_.OpenFonts(kPixelSize, error)) {
    host_.Log("text: " + error + "; labels draw as blanks");
    return false;
  }
  lineHeight_ = host_.LineHeight();
  glGenTextures(1, &texture_);
  Allocate(kStartHeight);
  ready_ = true;
  return true;
}

// A screen's labels fill a few shelves: the texture starts short and doubles in
// height as glyphs come, and the glyphs so far are drawn into it again (no copy
// of the texture is kept). Glyph coordinates stay those of the full-height atlas
// (the UI shader scales v by a power of two, exactly), so a glyph placed before
// a growth stays right.
void TextAtlas::Allocate(int height) {
  height_ = height;
  // Zero between glyphs so that sampling there reads transparent.
  const std::vector<std::uint8_t> clear(static_cast<std::size_t>(kAtlasSize) * static_cast<std::size_t>(height) * kTexelBytes, 0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Coverage only: a quarter of RGBA, read back as white with that alpha.
  // WebGL 2 has no texture swizzle: there the coverage goes in as the alpha of
  // luminance-alpha texels whose luminance is white, half of RGBA.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#if defined(TESSERA_GLES)
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, kAtlasSize, height, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, clear.data());
#else
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, height, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  for (int c = 0; c < 4; ++c) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + c, swizzle[c]);
#endif
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void TextAtlas::Upload(const GlyphPicture& picture, int x, int y) {
  const int w = picture.width, h = picture.height;
#if defined(TESSERA_GLES)
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 2);
  for (std::size_t i = 0; i < texels.size() / 2; ++i) {
    texels[2 * i] = 255;
    texels[2 * i + 1] = picture.coverage[i];
  }
#else
  const std::vector<std::uint8_t>& texels = picture.coverage;
#endif
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#if defined(TESSERA_GLES)
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, texels.data());
#else
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE, texels.data());
#endif
}

void TextAtlas::Grow(int height) {
  Allocate(height);
  for (const auto& [key, glyph] : glyphs_) {
    if (glyph.size.x <= 0) continue;
    GlyphPicture picture;
    // The same glyph as when it was placed: the host's fonts do not change.
    if (!host_.RenderGlyph(static_cast<std::uint32_t>(key >> 1), (key & 1u) != 0, picture) ||
        picture.width != static_cast<int>(glyph.size.x) || picture.height != static_cast<int>(glyph.size.y) ||
        picture.coverage.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
      continue;
    Upload(picture, static_cast<int>(glyph.uvMin.x * kAtlasSize), static_cast<int>(glyph.uvMin.y * kAtlasSize));
  }
}

const Glyph* TextAtlas::Get(std::uint32_t codepoint, bool bold) {
  const std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 1) | (bold ? 1u : 0u);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.advance > 0 ? &it->second : nullptr;
  if (!Ready()) return nullptr;
  Glyph& glyph = glyphs_[key];
  GlyphPicture picture;
  if (!host_.RenderGlyph(codepoint, bold, picture)) return nullptr;
  glyph.advance = picture.advance;
  glyph.yOffset = picture.yOffset;
  const int w = picture.width, h = picture.height;
  if (w <= 0 || h <= 0 || picture.coverage.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    return &glyph;  // a space: advance only
  if (penX_ + w + 1 > kAtlasSize) {
    penX_ = 1;
    penY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (penY_ + h + 1 > kAtlasSize || w + 2 > kAtlasSize) return &glyph;  // atlas full: blank space
  if (penY_ + h + 1 > height_) {
    int height = height_;
    while (penY_ + h + 1 > height) height *= 2;
    Grow(std::min(height, static_cast<int>(kAtlasSize)));
  }
  Upload(picture, penX_, penY_);
  const float inv = 1.0f / kAtlasSize;
  glyph.uvMin = glm::vec2(static_cast<float>(penX_), static_cast<float>(penY_)) * inv;
  glyph.uvMax = glm::vec2(static_cast<float>(penX_ + w), static_cast<float>(penY_ + h)) * inv;
  glyph.size = {static_cast<float>(w), static_cast<float>(h)};
  penX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return &glyph;
}

}  // namespace render
