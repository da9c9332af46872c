// Bakes the UI text's glyphs, which every platform draws from (none renders
// fonts at run time): printable ASCII and every character in the string
// literals of the given source folders, regular and bold, rendered with the
// build machine's fonts at the text atlas's size.
//   tessera_glyph_bake --out FILE SOURCE_DIR...

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/baked_glyphs.h"
#include "platform/render/text_atlas.h"
#include "tools/baker/font_set.h"
#include "tools/baker/text_scan.h"

namespace {

// Returns 2, the exit code for a wrong command line, so main can return the call directly;
// failures of the work itself exit with 1.
int Usage(const char* problem) {
  std::cerr << "tessera_glyph_bake: error: " << problem << "\nusage: tessera_glyph_bake --out FILE SOURCE_DIR...\n";
  return 2;
}

// Adds to the codepoints already in the set, so main can call it once per folder and a character
// found in several folders is kept once. On false, error holds the reason and the set may already
// hold part of the folder's characters.
bool ScanFolder(const std::filesystem::path& dir, std::set<std::uint32_t>& codepoints, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    error = dir.string() + " is not a folder";
    return false;
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // Tests the file and not `text`: an empty source puts only `text` into a failed state and is
    // no error, while a file that did not open is caught here.
    if (!file) {
      error = "cannot read " + entry.path().string();
      return false;
    }
    baker::AddLiteralCodepoints(text.str(), codepoints);
  }
  if (ec) error = dir.string() + ": " + ec.message();
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  std::vector<std::filesystem::path> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An --out with nothing after it fails this test and ends in the unknown option error, so argv
    // is not read past its end.
    if (arg == "--out" && i + 1 < argc) out = argv[++i];
    else if (arg.starts_with("-")) return Usage(("unknown option " + arg).c_str());
    else sources.emplace_back(arg);
  }
  if (out.empty()) return Usage("--out FILE is needed");
  if (sources.empty()) return Usage("name at least one source folder");

  std::set<std::uint32_t> codepoints;
  for (std::uint32_t c = 0x20; c < 0x7F; ++c) codepoints.insert(c);
  std::string error;
  for (const auto& dir : sources)
    if (!ScanFolder(dir, codepoints, error)) {
      std::cerr << "tessera_glyph_bake: error: " << error << '\n';
      return 1;
    }

  if (SDL_Init(0) != 0) {
    std::cerr << "tessera_glyph_bake: error: SDL start-up failed: " << SDL_GetError() << '\n';
    return 1;
  }
  baker::FontSet fonts(render::TextAtlas::kPixelSize);
  if (!fonts.Init(error)) {
    std::cerr << "tessera_glyph_bake: error: " << error << '\n';
    return 1;
  }
  render::BakedGlyphs baked;
  baked.pixelSize = render::TextAtlas::kPixelSize;
  baked.lineHeight = fonts.LineHeight();
  std::vector<std::uint32_t> missing;
  // Each character is tried in both styles, but listed as missing on its regular pass only, so one
  // that neither style can draw gives a single warning. A missing bold picture is left out without
  // a word, and missing characters do not fail the bake.
  for (const std::uint32_t cp : codepoints) {
    for (const bool bold : {false, true}) {
      render::GlyphPicture glyph;
      if (fonts.RenderGlyph(cp, bold, glyph)) baked.glyphs.insert_or_assign({cp, bold}, std::move(glyph));
      else if (!bold) missing.push_back(cp);
    }
  }
  for (const std::uint32_t cp : missing) std::fprintf(stderr, "tessera_glyph_bake: warning: no font draws U+%04X\n", cp);
  if (!render::WriteBakedGlyphs(baked, out, error)) {
    std::cerr << "tessera_glyph_bake: error: " << error << '\n';
    return 1;
  }
  std::cout << "tessera_glyph_bake: " << baked.glyphs.size() << " glyphs of " << codepoints.size() << " characters into "
            << out.string() << '\n';
  return 0;
}
