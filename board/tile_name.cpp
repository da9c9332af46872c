/*
 * Builds the object names of tiles and reads the grid cell back out of them. The reader finds its
 * fields purely by counting colons, so it must keep the writer's field order; it skips the counter
 * and does not check the prefix.
 */
#include "board/tile_name.h"

#include <array>

namespace tessera {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The one- or two-digit number at the start of `field`.
std::optional<int> ReadCoordinate(std::string_view field) {
  if (field.empty() || !IsDigit(field[0])) return std::nullopt;
  int value = field[0] - '0';
  if (field.size() >= 2 && IsDigit(field[1])) value = value * 10 + (field[1] - '0');
  return value;
}
}  // namespace

std::string TileName(int counter, int x, int y, int z) {
  return "MJ:" + std::to_string(counter) + ":" + std::to_string(x) + ":" + std::to_string(y) + ":" +
         std::to_string(z);
}

std::string DeadedName(int tileNumber) { return "Deaded" + std::to_string(tileNumber); }

std::optional<TileCell> ReadTileCell(std::string_view name) {
  std::array<std::size_t, 4> colons{};
  std::size_t found = 0;
  for (std::size_t i = 0; i < name.size() && found < colons.size(); ++i)
    if (name[i] == ':') colons[found++] = i;
  if (found < colons.size()) return std::nullopt;

  // "MJ:57:12:3:0" gives the cell 12, 3, 0. A colon at the very end yields an empty field, which
  // ReadCoordinate refuses.
  const auto x = ReadCoordinate(name.substr(colons[1] + 1));
  const auto y = ReadCoordinate(name.substr(colons[2] + 1));
  const auto z = ReadCoordinate(name.substr(colons[3] + 1));
  if (!x || !y || !z) return std::nullopt;
  return TileCell{*x, *y, *z};
}

}  // namespace tessera
