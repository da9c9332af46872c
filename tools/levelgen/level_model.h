#pragma once
// A level as the generator sees it: layers of rows of cells, each row either
// whole-column ('#') or half-step ('@') aligned.

#include <string>
#include <vector>

namespace levelgen {

enum class Align : char { Full, Half };

struct Level {
  int width = 0;   // cells per row (the reader's widest row)
  int height = 0;  // rows per layer
  std::vector<std::vector<char>> layers;   // [layer][(row-1)*width + column-1]: '.', '#', '@'
  std::vector<std::vector<Align>> align;   // [layer][row-1]
  bool symmetric = true;  // tuning keeps mirror pairs together
  int wideRow = 0;        // row of layer 0 written with one extra empty cell (0: none)
  bool spaces = false;    // empty cells written as ' ' instead of '.'
  std::string note;       // what the level is, for the table comment

  Level() = default;
  Level(int w, int h, int layerCount);

  int LayerCount() const { return static_cast<int>(layers.size()); }
  char At(int layer, int column, int row) const;
  void Set(int layer, int column, int row, char mark);
  int Tiles() const;
  int HalfTiles() const;
  int LayerTiles(int layer) const;
  std::string Serialize() const;
};

// Column a tile at (column, mark) maps to when the level is mirrored left to right.
int MirrorColumn(const Level& level, int column, char mark);
bool IsMirrorSymmetric(const Level& level);

// The strict stand test the generator builds with: a whole tile sits on a whole
// tile or on two half-step tiles; a half-step tile on a half-step tile or on the
// two whole tiles it bridges.
bool StandsFirmly(const Level& level, int layer, int column, int row);

// Builds a Level from a layout string (every row the same width).
Level ParseLevel(const std::string& layout);

}  // namespace levelgen
