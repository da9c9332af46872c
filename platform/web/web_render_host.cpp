#include "platform/web/web_render_host.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WRITE
#include <stb/stb_image.h>

namespace web {

bool WebRenderHost::LoadPicture(const std::string& path, render::Picture& picture, std::string& error) {
  const std::string file = assetRoot_ + "/" + path;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    error = "cannot load " + file + ": " + stbi_failure_reason();
    return false;
  }
  picture.width = w;
  picture.height = h;
  picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return true;
}

bool WebRenderHost::OpenFonts(int pixelSize, std::string& error) {
  if (!render::ReadBakedGlyphs(assetRoot_ + "/" + kGlyphFile, glyphs_, error)) return false;
  if (glyphs_.pixelSize != pixelSize) {
    error = std::string(kGlyphFile) + " was baked at " + std::to_string(glyphs_.pixelSize) + " px, the atlas draws at " +
            std::to_string(pixelSize) + " px";
    return false;
  }
  return true;
}

bool WebRenderHost::RenderGlyph(std::uint32_t codepoint, bool bold, render::GlyphPicture& glyph) {
  const auto it = glyphs_.glyphs.find({codepoint, bold});
  if (it != glyphs_.glyphs.end()) {
    glyph = it->second;
    return true;
  }
  // Text from outside the code (a number the player typed, say) can hold a
  // character that was not baked: said once, then drawn blank.
  if (reportedMissing_.insert(codepoint).second) {
    char line[96];
    std::snprintf(line, sizeof line, "text: no baked glyph for U+%04X; it draws blank", codepoint);
    Log(line);
  }
  return false;
}

void WebRenderHost::Log(const std::string& line) { std::cerr << line << std::endl; }

}  // namespace web
