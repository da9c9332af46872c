/*
 * Reads recipe text files into pictures and shapes, and turns shape uses into plain drawing
 * commands. ParseRecipeFile sorts the lines of one file into header, background, shapes and
 * pictures without looking into the drawing commands. ExpandMacros replaces use and grid lines by
 * the body of the shape between a push and a pop. LoadUiRecipes does both for a folder, and
 * gathers the shapes of all its files before it expands a picture. Errors come back as text that
 * says where the trouble is.
 */
#include "tools/baker/recipe_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace baker {

std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// Strips '\r' as well, so files with Windows line ends read the same. Blanks inside the text stay.
std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

namespace {

// Takes the whole token or nothing, and leaves `out` alone on failure. The range keeps the sum of
// two such values well inside an int.
bool ParseInt(const std::string& text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < -100000 || v > 100000) return false;
  out = static_cast<int>(v);
  return true;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A baked file name: relative, inside the asset folder, a PNG.
std::string CheckFile(const std::string& file) {
  // This test comes first and also rules out an empty name, which front() below relies on. An
  // empty result means the name is accepted.
  if (!EndsWith(file, ".png")) return "'" + file + "' is not a .png file";
  if (file.front() == '/' || file.find("..") != std::string::npos) return "'" + file + "' leaves the asset folder";
  return "";
}

// "sprite PATH FILE W H [slice L B R T]" or "image FILE W H".
std::string ParsePictureLine(const std::vector<std::string>& t, Picture& p) {
  const bool sprite = t[0] == "sprite";
  const std::size_t first = sprite ? 2 : 1;
  const std::string usage = sprite ? "sprite PATH FILE W H [slice L B R T]" : "image FILE W H";
  if (t.size() != first + 3 && !(sprite && t.size() == first + 8 && t[first + 3] == "slice")) return "expected " + usage;
  if (sprite) {
    p.spritePath = t[1];
    // Catches a sprite line that names the file where the path belongs.
    if (EndsWith(p.spritePath, ".png")) return "expected " + usage + ": the sprite path comes before the file";
  }
  p.name = t[first];
  if (std::string bad = CheckFile(p.name); !bad.empty()) return bad;
  if (!ParseInt(t[first + 1], p.width) || !ParseInt(t[first + 2], p.height) || p.width <= 0 || p.height <= 0 ||
      p.width > 4096 || p.height > 4096)
    return "bad size '" + t[first + 1] + " " + t[first + 2] + "' (1 to 4096 pixels)";
  if (t.size() == first + 3) return "";
  for (int k = 0; k < 4; ++k)
    if (!ParseInt(t[first + 4 + static_cast<std::size_t>(k)], p.border[static_cast<std::size_t>(k)]) ||
        p.border[static_cast<std::size_t>(k)] < 0)
      return "bad slice border '" + t[first + 4 + static_cast<std::size_t>(k)] + "'";
  // The order is left, bottom, right, top, as in the recipe line.
  const auto [l, b, r, top] = p.border;
  // At least one pixel must remain between the borders: in a width of 64, 31 + 32 passes and 32 +
  // 32 does not.
  if (l + r >= p.width || b + top >= p.height)
    return "slice border " + std::to_string(l) + " " + std::to_string(b) + " " + std::to_string(r) + " " +
           std::to_string(top) + " leaves no middle in " + std::to_string(p.width) + " x " + std::to_string(p.height);
  return "";
}

// Appends to `out` and calls itself for shape bodies, so shapes may use shapes. After an error
// `out` holds whatever was expanded up to then.
bool Expand(const std::vector<std::string>& lines, const Macros& macros, std::vector<std::string>& out, int depth,
            std::string& error) {
  for (const std::string& line : lines) {
    const std::vector<std::string> t = Tokens(line);
    if (!t.empty() && t[0] == "grid") {
      // grid NAME X Y DX DY NX NY [ARGS]: the shape NX x NY times.
      int nx = 0, ny = 0;
      if (t.size() < 8 || !ParseInt(t[6], nx) || !ParseInt(t[7], ny) || nx < 1 || ny < 1 || nx * ny > 4096)
        return (error = "'" + line + "': expected grid NAME X Y DX DY NX NY [ARGS]", false);
      char* end = nullptr;
      const float x = std::strtof(t[2].c_str(), &end), y = std::strtof(t[3].c_str(), &end);
      const float dx = std::strtof(t[4].c_str(), &end), dy = std::strtof(t[5].c_str(), &end);
      // Each cell becomes a use line with rotation 0 and scale 1, so arguments and errors are
      // handled in one place below. "grid dot 10 20 5 0 3 1" gives uses of dot at x 10, 15 and 20,
      // all at y 20.
      std::vector<std::string> uses;
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
          std::ostringstream use;
          use << "use " << t[1] << ' ' << x + dx * static_cast<float>(i) << ' ' << y + dy * static_cast<float>(j) << " 0 1";
          for (std::size_t a = 8; a < t.size(); ++a) use << ' ' << t[a];
          uses.push_back(use.str());
        }
      if (!Expand(uses, macros, out, depth + 1, error)) return false;
      continue;
    }
    if (t.empty() || t[0] != "use") {
      // Other lines pass through unchecked; Command judges them when they are drawn.
      out.push_back(line);
      continue;
    }
    if (t.size() < 6) return (error = "'" + line + "': expected use NAME X Y ROT SCALE [ARGS]", false);
    const auto it = macros.find(t[1]);
    if (it == macros.end()) return (error = "'" + line + "': no shape named '" + t[1] + "'", false);
    // Nine uses may nest, at depths 0 to 8. A shape that uses itself ends here, also when it does
    // so through a grid, since the grid's cells are uses as well.
    if (depth > 8) return (error = "'" + line + "': shapes use each other too deep (a loop?)", false);
    const std::vector<std::string> args(t.begin() + 6, t.end());
    std::vector<std::string> body;
    // Works on a copy of each line, so the stored shape keeps its placeholders for the next use.
    for (std::string l : it->second.lines) {
      for (std::size_t pos; (pos = l.find('$')) != std::string::npos;) {
        // One digit only: "$12" is argument 1 followed by a 2. A '$' at the end gives 0, and a
        // character below '0' wraps to a huge value, so both fail the check. With the arguments 5
        // and #ff0000, "circle 0 0 $1 $2" becomes "circle 0 0 5 #ff0000".
        const std::size_t n = pos + 1 < l.size() ? static_cast<std::size_t>(l[pos + 1] - '0') : 0;
        if (n < 1 || n > 9 || n > args.size())
          return (error = "'" + line + "': shape " + t[1] + " (" + it->second.where + ") wants more arguments", false);
        l.replace(pos, 2, args[n - 1]);
      }
      body.push_back(std::move(l));
    }
    // The pair confines the body's tf and tint to the shape.
    out.push_back("push " + t[2] + " " + t[3] + " " + t[4] + " " + t[5]);
    if (!Expand(body, macros, out, depth + 1, error)) return false;
    out.push_back("pop");
  }
  return true;
}

}  // namespace

bool ParseRecipeFile(const std::filesystem::path& path, RecipeFile& file, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path.string();
    return false;
  }
  // Decides where a plain line goes. A define, face, sprite or image line ends the background or
  // picture before it.
  enum { Header, Background, InPicture, InMacro } section = Header;
  Macro* macro = nullptr;
  int lineNo = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++lineNo;
    // '#' at the start of a line or after a space ("x # note") starts a comment;
    // colours (#rrggbb) never have a space after the '#'.
    std::string line = raw;
    // Drawn text is cut in the same way if it holds a '#' between spaces.
    if (const auto c = line.find(" # "); c != std::string::npos) line = line.substr(0, c);
    line = Trim(line);
    if (line.empty() || (line[0] == '#' && (line.size() == 1 || line[1] == ' ' || line[1] == '#'))) continue;
    const std::vector<std::string> t = Tokens(line);
    const std::string where = path.string() + ":" + std::to_string(lineNo);
    // Tested first, so words such as background or theme are ordinary body lines inside a define.
    if (section == InMacro) {
      // Parsing goes on in the header, so lines after enddef do not continue a picture that the
      // define interrupted.
      if (t[0] == "enddef") section = Header;
      else if (t[0] == "define" || t[0] == "sprite" || t[0] == "image" || t[0] == "face")
        return (error = where + ": '" + t[0] + "' inside a define: enddef missing", false);
      else macro->lines.push_back(line);
    } else if (t[0] == "define") {
      if (t.size() != 2) return (error = where + ": expected define NAME", false);
      if (file.macros.count(t[1])) return (error = where + ": shape " + t[1] + " is defined twice", false);
      macro = &file.macros[t[1]];
      macro->where = where;
      section = InMacro;
    } else if (t[0] == "face" || t[0] == "sprite" || t[0] == "image") {
      Picture p;
      p.where = where;
      if (t.size() < 2) return (error = where + ": missing name", false);
      if (t[0] == "face") {
        p.name = t[1];
        // A face starts with a copy of the background as read so far, and its size comes from the
        // header so far, so both must stand above it. The last size line counts; without one it is
        // 256 x 256.
        p.lines = file.background;
        p.width = p.height = 256;
        for (const auto& h : file.header)
          if (h.size() == 2 && h[0] == "size") p.width = p.height = std::atoi(h[1].c_str());
      } else if (std::string bad = ParsePictureLine(t, p); !bad.empty()) {
        return (error = where + ": " + bad, false);
      }
      file.pictures.push_back(std::move(p));
      section = InPicture;
    } else if (t[0] == "enddef") {
      return (error = where + ": enddef without define", false);
    } else if (t[0] == "background" && section == Header) {
      section = Background;
    } else if (section == Background) {
      file.background.push_back(line);
    } else if (section == InPicture) {
      // back() exists because the section becomes InPicture only right after a picture is added.
      file.pictures.back().lines.push_back(line);
    } else if (t[0] == "theme" && t.size() == 2) {
      file.theme = t[1];
    } else {
      // Kept as tokens for later lookups, such as the size that a face reads above.
      file.header.push_back(t);
    }
  }
  if (section == InMacro) return (error = path.string() + ": define without enddef at the end", false);
  return true;
}

bool ExpandMacros(const std::vector<std::string>& lines, const Macros& macros, std::vector<std::string>& out,
                  std::string& error) {
  // `out` is emptied first, so it must not be the same vector as `lines`.
  out.clear();
  return Expand(lines, macros, out, 0, error);
}

// Lists each file once, in order of first use. Pass expanded lines: a picture command inside a
// shape does not show in its use line.
std::vector<std::string> PicturesRead(const std::vector<std::string>& lines) {
  std::vector<std::string> files;
  for (const std::string& line : lines) {
    const std::vector<std::string> t = Tokens(line);
    if (t.size() > 1 && t[0] == "picture" && std::find(files.begin(), files.end(), t[1]) == files.end())
      files.push_back(t[1]);
  }
  return files;
}

bool LoadUiRecipes(const std::filesystem::path& folder, std::vector<Picture>& pictures, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return (error = "no recipe folder " + folder.string(), false);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  if (ec) return (error = "cannot list " + folder.string() + ": " + ec.message(), false);
  // Directory order is unspecified; sorting fixes the order of the pictures and which of two
  // duplicates gets reported.
  std::sort(files.begin(), files.end());
  Macros macros;
  pictures.clear();
  // Shapes from all files go into one table before the loop further down expands anything, so a
  // file may use a shape from a later one. The price is that shape names must be unique across the
  // folder.
  for (const auto& path : files) {
    RecipeFile recipe;
    if (!ParseRecipeFile(path, recipe, error)) return false;
    for (auto& [name, m] : recipe.macros) {
      if (const auto it = macros.find(name); it != macros.end())
        return (error = m.where + ": shape " + name + " is already defined at " + it->second.where, false);
      macros[name] = std::move(m);
    }
    for (auto& p : recipe.pictures) pictures.push_back(std::move(p));
  }
  // Maps each sprite path and file name to the place that claimed it. A failed emplace leaves the
  // earlier entry alone, so the message can name it. Pictures without a sprite path skip the first
  // check.
  std::map<std::string, std::string> paths, names;
  for (Picture& p : pictures) {
    if (!p.spritePath.empty() && !paths.emplace(p.spritePath, p.where).second)
      return (error = p.where + ": sprite " + p.spritePath + " is already made at " + paths[p.spritePath], false);
    if (!names.emplace(p.name, p.where).second)
      return (error = p.where + ": " + p.name + " is already baked at " + names[p.name], false);
    std::vector<std::string> expanded;
    if (!ExpandMacros(p.lines, macros, expanded, error)) return (error = p.where + ": " + error, false);
    // From here on the picture holds only plain commands, ready for RunRecipe.
    p.lines = std::move(expanded);
  }
  return true;
}

}  // namespace baker
