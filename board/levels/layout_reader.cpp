#include "board/levels/layout_reader.h"

#include <algorithm>
#include <cstddef>

namespace tessera::levels {
namespace {

enum class Measure { Largest, Last };

struct ReadState {
  int column = 1;
  int row = 1;
  int layer = 0;
  int tiles = 0;
  int rowCells = 0;   // widest (or last) row closed by '-'
  int layerRows = 0;  // tallest (or last) layer closed by '/'
  bool terminated = false;
};

// One pass over the layout. Every access is below both the string's size and
// the read limit, whatever the string holds.
ReadState Scan(std::string_view layout, Measure measure, const TileCallback* onTile) {
  ReadState s;
  const std::size_t limit = std::min(layout.size(), static_cast<std::size_t>(kMaxLayoutRead));
  for (std::size_t i = 0; i < limit; ++i) {
    const char ch = layout[i];
    switch (ch) {
      case '#':
      case '@':
        ++s.tiles;
        if (onTile != nullptr && *onTile) (*onTile)(s.column, s.row, s.layer, ch);
        ++s.column;
        break;
      case '-':
        s.rowCells = measure == Measure::Largest ? std::max(s.rowCells, s.column - 1) : s.column - 1;
        ++s.row;
        s.column = 1;
        break;
      case '/':
        s.layerRows = measure == Measure::Largest ? std::max(s.layerRows, s.row) : s.row;
        ++s.layer;
        s.row = 1;
        s.column = 1;
        break;
      case 'z':
        s.terminated = true;
        return s;
      default:
        ++s.column;
        break;
    }
  }
  return s;
}

LayoutExtents ExtentsOf(const ReadState& s) {
  return LayoutExtents{s.tiles, s.rowCells + 1, s.layerRows + 1, s.terminated ? s.layer : 0};
}

}  // namespace

LayoutExtents ReadLayout(std::string_view layout, const TileCallback& onTile) {
  // Look for the end first so that tiles are only reported for a layout that
  // is read to its 'z'.
  const ReadState probe = Scan(layout, Measure::Largest, nullptr);
  if (!probe.terminated) return LayoutExtents{};
  if (!onTile) return ExtentsOf(probe);
  return ExtentsOf(Scan(layout, Measure::Largest, &onTile));
}

LayoutExtents ReadPreviewExtents(std::string_view layout) {
  return ExtentsOf(Scan(layout, Measure::Last, nullptr));
}

}  // namespace tessera::levels
