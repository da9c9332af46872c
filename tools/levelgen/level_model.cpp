/*
 * Keeps each layer of a level as one flat run of cell marks and answers questions about it: tile
 * counts, mirror symmetry, support from below and layout text. Columns and rows count from 1,
 * layers from 0 at the bottom. The symmetry and support checks read through At, which reports
 * cells beyond the grid as empty, so they need no edge cases. ParseLevel and Serialize are
 * opposites.
 */
#include "tools/levelgen/level_model.h"

#include <algorithm>
#include <stdexcept>

#include "board/levels/layout_reader.h"

namespace levelgen {

Level::Level(int w, int h, int layerCount)
    : width(w), height(h),
      layers(static_cast<std::size_t>(layerCount), std::vector<char>(static_cast<std::size_t>(w * h), '.')),
      align(static_cast<std::size_t>(layerCount), std::vector<Align>(static_cast<std::size_t>(h), Align::Full)) {}

char Level::At(int layer, int column, int row) const {
  if (layer < 0 || layer >= LayerCount() || column < 1 || column > width || row < 1 || row > height) return '.';
  return layers[static_cast<std::size_t>(layer)][static_cast<std::size_t>((row - 1) * width + column - 1)];
}

// Only the flat index is range-checked, so the column must already lie in 1..width: with width 6,
// column 7 of row 1 is index 6, the first cell of row 2.
void Level::Set(int layer, int column, int row, char mark) {
  layers.at(static_cast<std::size_t>(layer)).at(static_cast<std::size_t>((row - 1) * width + column - 1)) = mark;
}

int Level::LayerTiles(int layer) const {
  const auto& cells = layers[static_cast<std::size_t>(layer)];
  return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](char ch) { return ch == '#' || ch == '@'; }));
}

int Level::Tiles() const {
  int total = 0;
  for (int l = 0; l < LayerCount(); ++l) total += LayerTiles(l);
  return total;
}

int Level::HalfTiles() const {
  int total = 0;
  for (const auto& cells : layers) total += static_cast<int>(std::count(cells.begin(), cells.end(), '@'));
  return total;
}

std::string Level::Serialize() const {
  const char empty = spaces ? ' ' : '.';
  std::string out;
  out.reserve(static_cast<std::size_t>(LayerCount() * height * (width + 1) + 2));
  for (int l = 0; l < LayerCount(); ++l) {
    for (int r = 1; r <= height; ++r) {
      for (int c = 1; c <= width; ++c) {
        const char ch = At(l, c, r);
        out += ch == '.' ? empty : ch;
      }
      if (l == 0 && r == wideRow) out += empty;
      out += r < height ? '-' : '/';
    }
  }
  out += 'z';
  return out;
}

// In a row of 6, a whole tile at 2 maps to 5 and a half-step tile at 2 maps to 6. A half-step tile
// at 1 maps to 7, outside the grid.
int MirrorColumn(const Level& level, int column, char mark) {
  // A whole tile spans [c, c+1), a half-step one [c-0.5, c+0.5); the row spans [1, width+1).
  return mark == '@' ? level.width + 2 - column : level.width + 1 - column;
}

bool IsMirrorSymmetric(const Level& level) {
  for (int l = 0; l < level.LayerCount(); ++l)
    for (int r = 1; r <= level.height; ++r)
      for (int c = 1; c <= level.width; ++c) {
        const char ch = level.At(l, c, r);
        if (ch != '#' && ch != '@') continue;
        if (level.At(l, MirrorColumn(level, c, ch), r) != ch) return false;
      }
  return true;
}

bool StandsFirmly(const Level& level, int layer, int column, int row) {
  if (layer == 0) return true;
  const char mark = level.At(layer, column, row);
  auto below = [&](int c) { return level.At(layer - 1, c, row); };
  // A whole tile at 4 needs a whole tile at 4 or half-step tiles at 4 and 5; a half-step tile at 4
  // can bridge whole tiles at 3 and 4.
  if (mark == '#') return below(column) == '#' || (below(column) == '@' && below(column + 1) == '@');
  if (mark == '@') return below(column) == '@' || (below(column - 1) == '#' && below(column) == '#');
  return true;
}

Level ParseLevel(const std::string& layout) {
  int width = 0;
  // The first read only measures, because the grid must have its size before the second read fills
  // it.
  const auto extents = tessera::levels::ReadLayout(layout);
  width = extents.DefMaxX - 1;
  Level level(width, extents.DefMaxY - 1, extents.DefMaxZ);
  tessera::levels::ReadLayout(layout, [&](int c, int r, int l, char mark) {
    level.Set(l, c, r, mark);
    if (mark == '@') level.align[static_cast<std::size_t>(l)][static_cast<std::size_t>(r - 1)] = Align::Half;
  });
  level.symmetric = IsMirrorSymmetric(level);
  // Serialize runs with its default flags here, so a layout with uneven rows or with spaces for
  // empty cells is rejected.
  if (level.Serialize() != layout) throw std::runtime_error("layout does not round-trip: " + layout);
  return level;
}

}  // namespace levelgen
