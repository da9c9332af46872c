/*
 * Builds WAV bytes from small parts: sample bytes go into Chunk, Fmt and Extensible give finished
 * fmt chunks, and Riff joins finished chunks in the order given. Values are written as passed and
 * not checked, so the same calls make good files and malformed ones.
 */
#pragma once
// Small WAV files built byte by byte for the sound tests.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace desktop::test {

using Bytes = std::vector<unsigned char>;

inline void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v & 0xff));
  b.push_back(static_cast<unsigned char>(v >> 8 & 0xff));
}
inline void Put32(Bytes& b, std::uint32_t v) {
  // Low half first, so 44100 (0xAC44) goes out as 44 AC 00 00.
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}

// A chunk with its pad byte; size overrides the size field.
inline Bytes Chunk(std::string_view id, const Bytes& body, std::int64_t size = -1) {
  Bytes b(id.begin(), id.end());
  Put32(b, static_cast<std::uint32_t>(size < 0 ? static_cast<std::int64_t>(body.size()) : size));
  b.insert(b.end(), body.begin(), body.end());
  // The pad byte is not counted in the size field: a body of 3 bytes says 3 and takes 4.
  if (body.size() % 2) b.push_back(0);
  return b;
}

inline Bytes Fmt(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits, int blockAlign = -1) {
  const unsigned align = blockAlign < 0 ? channels * bits / 8 : static_cast<unsigned>(blockAlign);
  Bytes b;
  Put16(b, tag);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * align);
  Put16(b, align);
  Put16(b, bits);
  return Chunk("fmt ", b);
}

// WAVE_FORMAT_EXTENSIBLE with the given subformat tag (1 is PCM).
inline Bytes Extensible(unsigned channels, std::uint32_t rate, unsigned bits, unsigned subformat) {
  Bytes b = Fmt(0xFFFE, channels, rate, bits);
  // Drops the 8-byte id and size that Fmt put in front, leaving 16 bytes; with the 24 added below,
  // the new chunk says 40.
  b.erase(b.begin(), b.begin() + 8);
  Put16(b, 22);        // extra bytes
  Put16(b, bits);      // valid bits
  Put32(b, channels);  // speaker mask
  Put16(b, subformat);
  for (unsigned char c : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
    b.push_back(c);
  return Chunk("fmt ", b);
}

inline Bytes Pcm16(std::initializer_list<int> samples) {
  Bytes b;
  // A negative sample goes out as its two's complement: -1 becomes 0xffff.
  for (int s : samples) Put16(b, static_cast<unsigned>(s) & 0xffff);
  return b;
}

inline Bytes Riff(std::initializer_list<Bytes> chunks) {
  Bytes body{'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b{'R', 'I', 'F', 'F'};
  Put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

}  // namespace desktop::test
