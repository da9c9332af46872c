/*
 * Turns an RGB pixel buffer into a PNG held wholly in memory, then writes it to disk in one go.
 * Rows are gathered with their filter bytes, wrapped in a zlib stream of uncompressed blocks, and
 * framed as chunks that carry a length and a checksum. Chunk order matters: the header comes
 * first, then the pixel data, then the empty end chunk. Multi-byte PNG fields go out high byte
 * first, while the block lengths inside the deflate data go low byte first.
 */
#include "tools/levelgen/png_writer.h"

#include <array>
#include <fstream>

namespace levelgen {
namespace {

std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // The result is not yet inverted: Chunk applies the final XOR, so a running value can be passed
  // back in as crc to continue over more data.
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return crc;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers the four type letters and the data but not the length, hence the joined
  // buffer.
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> z = {0x78, 0x01};
  std::size_t pos = 0;
  // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465. Testing
  // at the end still gives empty input its one final block.
  do {
    const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
    const bool last = pos + len == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(len & 0xFF));
    z.push_back(static_cast<std::uint8_t>(len >> 8));
    z.push_back(static_cast<std::uint8_t>(~len & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~len >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
    pos += len;
  } while (pos < raw.size());
  std::uint32_t a = 1, b = 0;
  // The order matters: b adds the already updated a. A single byte 5 gives a = 6 and b = 6.
  for (std::uint8_t byte : raw) a = (a + byte) % 65521u, b = (b + a) % 65521u;
  Put32(z, (b << 16) | a);
  return z;
}

}  // namespace

Image::Image(int w, int h, std::uint32_t fill) : width(w), height(h), rgb(static_cast<std::size_t>(w * h * 3)) {
  Fill(0, 0, w, h, fill);
}

void Image::Fill(int x, int y, int w, int h, std::uint32_t color) {
  // Clipped to the image, so x = -2 with w = 5 paints columns 0 to 2.
  for (int j = std::max(0, y); j < std::min(height, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(width, x + w); ++i) {
      auto* p = &rgb[static_cast<std::size_t>((j * width + i) * 3)];
      p[0] = static_cast<std::uint8_t>(color >> 16);
      p[1] = static_cast<std::uint8_t>(color >> 8);
      p[2] = static_cast<std::uint8_t>(color);
    }
}

bool WritePng(const std::string& path, const Image& image) {
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>((image.width * 3 + 1) * image.height));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    const auto* row = &image.rgb[static_cast<std::size_t>(y * image.width * 3)];
    raw.insert(raw.end(), row, row + image.width * 3);
  }
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<std::uint8_t> header;
  Put32(header, static_cast<std::uint32_t>(image.width));
  Put32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", StoredZlib(raw));
  Chunk(png, "IEND", {});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(file);
}

}  // namespace levelgen
