/*
 * Paints levels as equal cells, ten to a row, into one image and saves it as PNG.
 * WriteContactSheet sizes the image and places the cells, and DrawLevel fills one cell with its
 * two numbers and the tiles. Later fills cover earlier ones, so backgrounds come first and layers
 * go from the bottom up.
 */
#include "tools/levelgen/contact_sheet.h"

#include <algorithm>
#include <string>

#include "tools/levelgen/png_writer.h"

namespace levelgen {
namespace {

constexpr int kTile = 14;
// Room for 14 columns and 15 rows of tiles plus margins: 216 by 244 pixels.
constexpr int kCellW = 14 * kTile + 20;
constexpr int kCellH = 15 * kTile + 34;
constexpr int kColumns = 10;

// 3 x 5 digits.
const char* const kDigits[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                 "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                 "111101111101111", "111101111001111"};

// Expects a number of zero or more, as a minus sign has no glyph. Each '1' becomes a 2 x 2 block,
// so a digit is 6 pixels wide and the step of 8 leaves a gap of 2.
void DrawNumber(Image& image, int x, int y, int number, std::uint32_t color) {
  const std::string text = std::to_string(number);
  for (char ch : text) {
    const char* glyph = kDigits[ch - '0'];
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 3; ++i)
        if (glyph[j * 3 + i] == '1') image.Fill(x + i * 2, y + j * 2, 2, 2, color);
    x += 8;
  }
}

// Blends the colour bytes separately, from a at t = 0 to b at t = 1; 0x3A and 0xF4 at 0.5 give
// 151.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
  auto channel = [&](int shift) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    return static_cast<std::uint32_t>(ca + (cb - ca) * t) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

void DrawLevel(Image& image, const Level& level, int x0, int y0, int index) {
  image.Fill(x0 + 2, y0 + 2, kCellW - 4, kCellH - 4, 0x23262E);
  DrawNumber(image, x0 + 8, y0 + 8, index, 0xE8E8E8);
  const int tiles = level.Tiles();
  // Set against the right edge at 8 pixels a digit: three digits start at x0 + 184.
  DrawNumber(image, x0 + kCellW - 8 - 8 * static_cast<int>(std::to_string(tiles).size()), y0 + 8, tiles, 0xF2B84B);
  const int ox = x0 + (kCellW - level.width * kTile) / 2;
  const int oy = y0 + 30 + (15 * kTile - level.height * kTile) / 2;
  image.Fill(ox - 1, oy - 1, level.width * kTile + 2, level.height * kTile + 2, 0x30343D);
  // At least 1, so a single layer does not divide by zero; three layers get t = 0, 0.5 and 1.
  const int layers = std::max(1, level.LayerCount() - 1);
  for (int l = 0; l < level.LayerCount(); ++l) {
    const double t = static_cast<double>(l) / layers;
    const std::uint32_t face = Mix(0x3A5BA0, 0xF4E9C1, t);
    const std::uint32_t edge = Mix(face, 0x000000, 0.55);
    for (int r = 1; r <= level.height; ++r)
      for (int c = 1; c <= level.width; ++c) {
        const char ch = level.At(l, c, r);
        if (ch == '.') continue;
        // Each layer is lifted a pixel up and left, so the stack reads as a stack.
        const int x = ox + (c - 1) * kTile - (ch == '@' ? kTile / 2 : 0) - l;
        // Rows and columns count from 1. Half-step tiles ('@') sit half a tile further left than
        // '#' ones.
        const int y = oy + (r - 1) * kTile - l;
        const int size = kTile;
        image.Fill(x, y, size, size, edge);
        image.Fill(x + 1, y + 1, size - 2, size - 2, face);
      }
  }
}

}  // namespace

bool WriteContactSheet(const std::string& path, const std::vector<Level>& levels, int firstIndex) {
  // Rounds up, so 11 levels take two rows.
  const int rows = (static_cast<int>(levels.size()) + kColumns - 1) / kColumns;
  Image image(kColumns * kCellW, rows * kCellH, 0x15171C);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const int col = static_cast<int>(i) % kColumns;
    const int row = static_cast<int>(i) / kColumns;
    DrawLevel(image, levels[i], col * kCellW, row * kCellH, firstIndex + static_cast<int>(i));
  }
  return WritePng(path, image);
}

}  // namespace levelgen
