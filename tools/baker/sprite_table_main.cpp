// tessera_sprite_table: writes the table of UI sprites (path, file, size, 9-slice
// border) from the `sprite` lines of the recipes, so that a sprite is named once,
// in its recipe, and headless runs register exactly what the baker draws.
//   tessera_sprite_table --src assets/ui --out FILE.cpp

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/baker/recipe_file.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  fs::path src, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--src") src = argv[i + 1];
    else if (flag == "--out") out = argv[i + 1];
    else {
      std::fprintf(stderr, "tessera_sprite_table: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (src.empty() || out.empty()) {
    std::fprintf(stderr, "usage: tessera_sprite_table --src UI_RECIPES --out FILE.cpp\n");
    return 2;
  }
  std::vector<baker::Picture> pictures;
  std::string error;
  if (!baker::LoadUiRecipes(src, pictures, error)) {
    std::fprintf(stderr, "tessera_sprite_table: %s\n", error.c_str());
    return 1;
  }
  std::ostringstream text;
  text << "// Made by tessera_sprite_table from the sprite lines of assets/ui/*.txt: edit those.\n"
       << "#include \"assets/sprite_table.h\"\n\nnamespace art {\n\nnamespace {\n\nconst SpriteEntry kSprites[] = {\n";
  int count = 0;
  for (const baker::Picture& p : pictures) {
    if (p.spritePath.empty()) continue;
    const auto [l, b, r, t] = p.border;
    text << "    {" << Quoted(p.spritePath) << ", " << Quoted(p.name) << ", " << p.width << ", " << p.height << ", {" << l
         << ", " << b << ", " << r << ", " << t << "}},\n";
    ++count;
  }
  if (count == 0) {
    std::fprintf(stderr, "tessera_sprite_table: no sprite lines in %s\n", src.string().c_str());
    return 1;
  }
  text << "};\n\n}  // namespace\n\nstd::span<const SpriteEntry> SpriteTable() { return kSprites; }\n\n}  // namespace art\n";
  // Rewritten only when it changed, so a recipe's drawing edit recompiles nothing.
  std::ifstream old(out);
  std::stringstream before;
  before << old.rdbuf();
  if (old && before.str() == text.str()) return 0;
  old.close();
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  std::ofstream file(out);
  file << text.str();
  if (!file.flush()) {
    std::fprintf(stderr, "tessera_sprite_table: cannot write %s\n", out.string().c_str());
    return 1;
  }
  return 0;
}
