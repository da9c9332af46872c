#pragma once
// A minimal PNG writer: 8-bit RGB, uncompressed deflate blocks. Enough for
// review sheets, and needs no library.

#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3

  Image(int w, int h, std::uint32_t fill);
  void Fill(int x, int y, int w, int h, std::uint32_t color);
};

bool WritePng(const std::string& path, const Image& image);

}  // namespace levelgen
