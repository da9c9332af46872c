#pragma once
// Tile object names: "MJ:<counter>:<x>:<y>:<z>" on the board, "Deaded<n>" while
// leaving it. Picking reads the cell back from the name of the touched object.

#include <optional>
#include <string>
#include <string_view>

namespace tessera {

struct TileCell {
  int x = 0, y = 0, z = 0;
  friend bool operator==(const TileCell&, const TileCell&) = default;
};

std::string TileName(int counter, int x, int y, int z);
std::string DeadedName(int tileNumber);

// The cell behind the second, third and fourth ':' of a name: one digit, or two
// when the next character is a digit too. Never reads past the name; nothing
// when it has fewer than four ':' or a field does not start with a digit.
std::optional<TileCell> ReadTileCell(std::string_view name);

}  // namespace tessera
