#pragma once
// Reads a level layout string: '#' tile, '@' half-step tile, '-' next row,
// '/' next layer, 'z' end, anything else an empty cell.

#include <functional>
#include <string_view>

namespace tessera::levels {

// At most this many characters of a layout are ever looked at.
inline constexpr int kMaxLayoutRead = 4000;

struct LayoutExtents {
  int CardDefAmount = 0;
  int DefMaxX = 1;
  int DefMaxY = 1;
  int DefMaxZ = 0;

  friend bool operator==(const LayoutExtents&, const LayoutExtents&) = default;
};

using TileCallback = std::function<void(int column, int row, int layer, char mark)>;

// Board reading: DefMaxX/DefMaxY come from the widest row closed by '-' and the
// tallest layer closed by '/'. onTile gets every '#'/'@' in reading order with
// the reader's own counters (column and row from 1, row counted from the top of
// its layer, layer from 0); the caller drops cells outside its grids.
//
// A layout with no 'z' within its first kMaxLayoutRead characters (or before
// its end) is unterminated: the result is the empty board {0, 1, 1, 0} and
// onTile is never called, so a caller can never build a half-read level.
LayoutExtents ReadLayout(std::string_view layout, const TileCallback& onTile = {});

// The miniature preview measures differently: the length of the last row
// closed by '-' and the row count of the last layer closed by '/', not the
// largest. Unterminated layouts keep those measures and the tile count but get
// DefMaxZ 0, which the preview treats as "build nothing".
LayoutExtents ReadPreviewExtents(std::string_view layout);

}  // namespace tessera::levels
