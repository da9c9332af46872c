// Any byte string is a layout to the reader: it must stay within the string,
// report tiles only inside what it measured, and agree with its own count.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/levels/layout_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tessera::levels;
  const std::string_view layout(reinterpret_cast<const char*>(data), size);
  int reported = 0;
  const LayoutExtents board = ReadLayout(layout, [&](int column, int row, int layer, char mark) {
    ++reported;
    if (column < 1 || row < 1 || layer < 0 || (mark != '#' && mark != '@')) std::abort();
    if (layer >= kMaxLayoutRead || column > kMaxLayoutRead || row > kMaxLayoutRead) std::abort();
  });
  if (reported != board.CardDefAmount) std::abort();
  if (board.DefMaxX < 1 || board.DefMaxY < 1 || board.DefMaxZ < 0) std::abort();
  // Where the board read to 'z', the preview's last measures cannot exceed the board's largest.
  const LayoutExtents preview = ReadPreviewExtents(layout);
  const bool terminated =
      layout.substr(0, static_cast<std::size_t>(kMaxLayoutRead)).find('z') != std::string_view::npos;
  if (!terminated && (board != LayoutExtents{} || preview.DefMaxZ != 0)) std::abort();
  if (terminated && (preview.DefMaxX > board.DefMaxX || preview.DefMaxY > board.DefMaxY)) std::abort();
  return 0;
}
