#pragma once
// The renderer's platform services in the browser: pictures decoded from the
// data package with stb_image, glyphs from the glyph file baked at build time
// (there are no fonts to render at run time), log lines to the console.

#include <set>
#include <string>

#include "platform/render/baked_glyphs.h"
#include "platform/render/render_host.h"

namespace web {

// The baked glyphs' file in the data folder.
inline constexpr const char* kGlyphFile = "glyphs.bin";

class WebRenderHost : public render::RenderHost {
 public:
  explicit WebRenderHost(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}

  bool LoadPicture(const std::string& path, render::Picture& picture, std::string& error) override;
  bool OpenFonts(int pixelSize, std::string& error) override;
  float LineHeight() const override { return glyphs_.lineHeight; }
  bool RenderGlyph(std::uint32_t codepoint, bool bold, render::GlyphPicture& glyph) override;
  void Log(const std::string& line) override;

 private:
  std::string assetRoot_;
  render::BakedGlyphs glyphs_;
  std::set<std::uint32_t> reportedMissing_;
};

}  // namespace web
