// levelgen: composes the level catalogue and writes the table sources that
// board/levels compiles, and review sheets of every table.
//
//   levelgen --out board/levels     rewrite deftabs.h and deftab_*.cpp
//   levelgen --sheet DIR            one PNG per table
//   levelgen --report               per-table figures on standard output
//
// The output depends on nothing but this program: run it twice, get the same bytes.
// LEVELGEN_DEBUG=1 in the environment lists how far each chosen shape was from its tile target.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/levels/layout_reader.h"
#include "tools/levelgen/contact_sheet.h"
#include "tools/levelgen/planner.h"

namespace {

using levelgen::Level;
using levelgen::TableTarget;

// Each array is declared with target.entries elements, the same bound TableText gives its
// definition, so both must keep taking it from the target.
std::string HeaderText() {
  std::ostringstream out;
  out << "#pragma once\n"
         "// The level tables. Written by tools/levelgen; change the generator, not this file.\n\n"
         "#include <string_view>\n\n"
         "namespace tessera::levels {\n\n";
  for (const TableTarget& target : levelgen::TableTargets())
    out << "class deftab_" << target.name << " {\n public:\n  static const std::string_view deftabs_" << target.name
        << "[" << target.entries << "];\n};\n\n";
  out << "}  // namespace tessera::levels\n";
  return out.str();
}

std::string TableText(const TableTarget& target, const std::vector<Level>& levels) {
  std::ostringstream out;
  out << "// " << (target.classic ? "Classic" : "Challenge") << " levels, table " << target.name
      << ". Written by tools/levelgen; change the generator, not this file.\n\n"
         "#include \"board/levels/deftabs.h\"\n\n"
         "namespace tessera::levels {\n\n"
         "const std::string_view deftab_"
      << target.name << "::deftabs_" << target.name << "[" << target.entries << "] = {\n";
  // The index and note go into a comment above each layout, so a table entry can be matched to its
  // slot in the planner.
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Level& level = levels[i];
    out << "    // " << i << ": " << level.note << ", " << level.Tiles() << " tiles\n";
    out << "    \"" << level.Serialize() << "\",\n";
  }
  // Fills the array up to its declared size. A lone z is what Serialize gives for a level without
  // layers.
  for (int i = static_cast<int>(levels.size()); i < target.entries; ++i) out << "    \"z\",\n";
  out << "};\n\n}  // namespace tessera::levels\n";
  return out.str();
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
  // Binary mode keeps every newline a single byte, so the output is the same on platforms that
  // would otherwise translate line ends.
  std::ofstream file(path, std::ios::binary);
  file << text;
  if (!file) std::cerr << "levelgen: cannot write " << path << "\n";
  return static_cast<bool>(file);
}

void Report(const std::vector<std::vector<Level>>& tables) {
  const auto& specs = levelgen::TableTargets();
  for (std::size_t t = 0; t < tables.size(); ++t) {
    // Minima start high and maxima at zero so that the first level replaces them; a table without
    // levels would print these starting values.
    int tLo = 1 << 20, tHi = 0, xLo = 99, xHi = 0, yLo = 99, yHi = 0, zLo = 99, zHi = 0, half = 0, sym = 0;
    std::size_t longest = 0;
    for (const Level& level : tables[t]) {
      const std::string text = level.Serialize();
      // The ranges come from reading the serialized text back, so they show what the layout reader
      // measures and not the generator's own width and height. DefMaxX, for one, is a column more
      // than ParseLevel's width.
      const auto e = tessera::levels::ReadLayout(text);
      tLo = std::min(tLo, e.CardDefAmount), tHi = std::max(tHi, e.CardDefAmount);
      xLo = std::min(xLo, e.DefMaxX), xHi = std::max(xHi, e.DefMaxX);
      yLo = std::min(yLo, e.DefMaxY), yHi = std::max(yHi, e.DefMaxY);
      zLo = std::min(zLo, e.DefMaxZ), zHi = std::max(zHi, e.DefMaxZ);
      // Counts levels that contain a half-step tile, not the tiles themselves.
      half += level.HalfTiles() > 0 ? 1 : 0;
      sym += levelgen::IsMirrorSymmetric(level) ? 1 : 0;
      longest = std::max(longest, text.size());
    }
    std::cout << specs[t].name << ": tiles " << tLo << "-" << tHi << "  x " << xLo << "-" << xHi << "  y " << yLo << "-"
              << yHi << "  z " << zLo << "-" << zHi << "  half " << half << "  mirror " << sym << "  longest "
              << longest << "\n  tiles:";
    for (const Level& level : tables[t]) std::cout << ' ' << level.Tiles();
    std::cout << "\n";
  }
}

int Usage() {
  std::cerr << "usage: levelgen [--out DIR] [--sheet DIR] [--report]\n";
  return 2;
}

}  // namespace

// Arguments are checked first, then the whole catalogue is planned in memory, and only then is
// anything written, so a planning error leaves existing output untouched. Returns 0 on success, 1
// when planning or writing fails and 2 for wrong usage.
int main(int argc, char** argv) {
  std::string outDir, sheetDir;
  bool report = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last, without its directory, fails this test and ends in the usage message.
    if ((arg == "--out" || arg == "--sheet") && i + 1 < argc) {
      (arg == "--out" ? outDir : sheetDir) = argv[++i];
    } else if (arg == "--report") {
      report = true;
    } else {
      return Usage();
    }
  }
  if (outDir.empty() && sheetDir.empty() && !report) return Usage();

  std::vector<std::vector<Level>> tables;
  try {
    tables = levelgen::PlanCatalogue();
  } catch (const std::exception& error) {
    std::cerr << "levelgen: " << error.what() << "\n";
    return 1;
  }
  // PlanCatalogue adds one table per target in the same order, so specs[t] and tables[t] belong
  // together in the loops below.
  const auto& specs = levelgen::TableTargets();
  bool ok = true;
  if (!outDir.empty()) {
    std::filesystem::create_directories(outDir);
    // The write stands left of the && so that it still runs after an earlier failure; one bad file
    // does not stop the others.
    ok = WriteText(std::filesystem::path(outDir) / "deftabs.h", HeaderText()) && ok;
    for (std::size_t t = 0; t < specs.size(); ++t)
      ok = WriteText(std::filesystem::path(outDir) / ("deftab_" + specs[t].name + ".cpp"), TableText(specs[t], tables[t])) && ok;
  }
  if (!sheetDir.empty()) {
    std::filesystem::create_directories(sheetDir);
    for (std::size_t t = 0; t < specs.size(); ++t) {
      // Level numbers restart at the sixth table, where the second group of tables begins: t = 1
      // and t = 6 both start at one times kLevelsPerTable.
      const int first = static_cast<int>(t < 5 ? t : t - 5) * levelgen::kLevelsPerTable;
      const std::string path = (std::filesystem::path(sheetDir) / ("deftab_" + specs[t].name + ".png")).string();
      if (!levelgen::WriteContactSheet(path, tables[t], first)) {
        std::cerr << "levelgen: cannot write " << path << "\n";
        ok = false;
      }
    }
  }
  if (report) Report(tables);
  return ok ? 0 : 1;
}
