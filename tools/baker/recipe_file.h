#pragma once
// Recipe files: which pictures there are, their size and, for UI sprites, the
// sprite path and 9-slice border the game registers them under. Reading them
// needs no SDL, so the sprite table can be made without the drawing code.
//
//   sprite PATH FILE W H [slice L B R T]   a UI sprite: registered as PATH, baked to FILE
//   image FILE W H                         a baked picture that is no sprite (textures, icon sizes)
//   face NAME                              a face picture (theme files), replaying `background`
//   background ... face                    lines between them are drawn under every face
//   define NAME ... enddef                 a shape used by `use NAME X Y ROT SCALE [ARGS]`;
//                                          $1, $2 ... in its lines are the ARGS;
//                                          `grid NAME X Y DX DY NX NY [ARGS]` repeats it
// The 9-slice border is in texture pixels, left, bottom, right, top.

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace baker {

struct Picture {
  std::string name;        // output file (UI files) or face name
  std::string spritePath;  // UI sprite path; empty for images and faces
  std::array<int, 4> border{};
  int width = 256, height = 256;
  std::vector<std::string> lines;
  std::string where;  // "file:line" of the picture's first line
};

struct Macro {
  std::vector<std::string> lines;
  std::string where;
};
using Macros = std::map<std::string, Macro>;

struct RecipeFile {
  std::string theme;  // "theme NAME" line; empty for UI files
  std::vector<std::string> background;
  std::vector<Picture> pictures;
  Macros macros;
  std::vector<std::vector<std::string>> header;  // other lines before the first picture, as tokens
};

// A recipe line's words, split at white space; a line without its edges' blanks.
std::vector<std::string> Tokens(const std::string& line);
std::string Trim(const std::string& s);

bool ParseRecipeFile(const std::filesystem::path& path, RecipeFile& file, std::string& error);

// Replaces every `use NAME X Y ROT SCALE ARGS` by `push X Y ROT SCALE`, the
// shape's lines with $N replaced by the Nth argument, and `pop`.
bool ExpandMacros(const std::vector<std::string>& lines, const Macros& macros, std::vector<std::string>& out,
                  std::string& error);

// The baked files that expanded lines draw with `picture FILE ...`.
std::vector<std::string> PicturesRead(const std::vector<std::string>& lines);

// Every UI recipe of a folder (*.txt, in name order) with shapes shared by all of
// them and their lines expanded; sprite paths and files must be unique.
bool LoadUiRecipes(const std::filesystem::path& folder, std::vector<Picture>& pictures, std::string& error);

}  // namespace baker
