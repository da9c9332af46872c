#pragma once
// The UI sprites as the recipes in assets/ui name them; the table is made from the
// recipes at build time (tools/baker/sprite_table_main.cpp).

#include <span>

namespace art {

struct SpriteEntry {
  const char* path;
  const char* file;
  int width, height;
  int border[4];  // 9-slice border in texture pixels: left, bottom, right, top
};

std::span<const SpriteEntry> SpriteTable();

}  // namespace art
