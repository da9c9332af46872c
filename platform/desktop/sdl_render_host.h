#pragma once
// The renderer's platform services on the desktop: pictures through SDL_image,
// glyphs through SDL_ttf and the font set, log lines through SDL_Log.

#include <memory>
#include <string>

#include "platform/render/render_host.h"

namespace desktop {

class FontSet;

class SdlRenderHost : public render::RenderHost {
 public:
  explicit SdlRenderHost(std::string assetRoot);
  ~SdlRenderHost() override;

  bool LoadPicture(const std::string& path, render::Picture& picture, std::string& error) override;
  bool OpenFonts(int pixelSize, std::string& error) override;
  float LineHeight() const override;
  bool RenderGlyph(std::uint32_t codepoint, bool bold, render::GlyphPicture& glyph) override;
  void Log(const std::string& line) override;
  void ReturnFreedMemory() override;

 private:
  std::string assetRoot_;
  std::unique_ptr<FontSet> fonts_;
};

}  // namespace desktop
