#pragma once
// What the renderer needs from its platform besides a current OpenGL ES 3.0
// (or desktop GL 3.3 core) context: pictures decoded from the asset folder,
// glyphs at the atlas's size, and a log line. The desktop and the browser
// serve pictures and glyphs alike (baked_asset_host.h) and log their own way.

#include <cstdint>
#include <string>
#include <vector>

namespace render {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows top down, tightly packed
};

struct GlyphPicture {
  int width = 0, height = 0;          // 0 x 0: nothing to draw (a space)
  std::vector<std::uint8_t> coverage;  // one byte a pixel, rows top down
  float advance = 0;
  float yOffset = 0;  // pixels down from the line top (fallback fonts have other ascents)
};

class RenderHost {
 public:
  virtual ~RenderHost() = default;
  // Decodes an image file named relative to the asset folder; false with a reason.
  // Called from several threads at once (picture_batch.h): it keeps no state.
  virtual bool LoadPicture(const std::string& path, Picture& picture, std::string& error) = 0;
  // Glyphs at a fixed pixel size (TextAtlas::kPixelSize); their source opens on first use.
  virtual bool OpenFonts(int pixelSize, std::string& error) = 0;
  virtual float LineHeight() const = 0;
  // False when no font draws the code point.
  virtual bool RenderGlyph(std::uint32_t codepoint, bool bold, GlyphPicture& glyph) = 0;
  virtual void Log(const std::string& line) = 0;
  // Called after the renderer freed what a scene load left unused.
  virtual void ReturnFreedMemory() {}
};

}  // namespace render
