#pragma once
// The RenderHost services every platform serves alike from the asset folder:
// pictures decoded from its PNG files, glyphs from the glyph file baked with
// the art (no fonts are rendered at run time). A platform adds its log.

#include <set>
#include <string>

#include "platform/render/baked_glyphs.h"
#include "platform/render/render_host.h"

namespace render {

class BakedAssetHost : public RenderHost {
 public:
  explicit BakedAssetHost(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}

  bool LoadPicture(const std::string& path, Picture& picture, std::string& error) override;
  // Opens the glyph file once; false with the file and what is wrong with it,
  // or when it was baked at another size than the atlas draws.
  bool OpenFonts(int pixelSize, std::string& error) override;
  float LineHeight() const override { return glyphs_.lineHeight(); }
  // A character that was not baked (text from outside the code, such as a
  // preview's label) is logged once and drawn blank.
  bool RenderGlyph(std::uint32_t codepoint, bool bold, GlyphPicture& glyph) override;

 private:
  std::string assetRoot_;
  GlyphFile glyphs_;
  std::set<std::uint32_t> reportedMissing_;
  bool reportedUnreadable_ = false;
};

}  // namespace render
