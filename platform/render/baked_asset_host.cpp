/*
 * Serves pictures and glyphs from one asset folder: OpenFonts must open the glyph file before
 * RenderGlyph can find a glyph in it, and a failed lookup becomes a log line, not an error.
 */
#include "platform/render/baked_asset_host.h"

#include <cstdio>

#include "platform/render/picture_files.h"

namespace render {

bool BakedAssetHost::LoadPicture(const std::string& path, Picture& picture, std::string& error) {
  return ReadPng(assetRoot_ + "/" + path, picture, error);
}

bool BakedAssetHost::OpenFonts(int pixelSize, std::string& error) {
  const std::string file = assetRoot_ + "/" + kGlyphFileName;
  // A file already open is kept, so a later call only compares the sizes again.
  if (!glyphs_.isOpen() && !glyphs_.Open(file, error)) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) error = file + " is missing: the game draws its text from this glyph file, baked with its art (rebuild or reinstall the game)";
    return false;
  }
  if (glyphs_.pixelSize() != pixelSize) {
    error = file + " was baked at " + std::to_string(glyphs_.pixelSize()) + " px, the text atlas draws at " +
            std::to_string(pixelSize) + " px";
    return false;
  }
  return true;
}

bool BakedAssetHost::RenderGlyph(std::uint32_t codepoint, bool bold, GlyphPicture& glyph) {
  std::string error;
  if (glyphs_.Read(codepoint, bold, glyph, error)) return true;
  // Read leaves the error empty for a glyph that is not in the file; a text here means the reading
  // failed, logged once for all glyphs.
  if (!error.empty()) {
    if (!reportedUnreadable_) Log("text: " + error + "; such glyphs draw blank");
    reportedUnreadable_ = true;
    return false;
  }
  if (reportedMissing_.insert(codepoint).second) {
    char line[96];
    std::snprintf(line, sizeof line, "text: no baked glyph for U+%04X; it draws blank", codepoint);
    Log(line);
  }
  return false;
}

}  // namespace render
