#include "platform/render/baked_glyphs.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace render {

namespace {

constexpr char kMagic[8] = {'T', 'S', 'G', 'L', 'Y', 'P', 'H', 'S'};
constexpr std::uint32_t kVersion = 1;
constexpr int kLargestGlyph = 4096;  // pixels a side; more is a damaged file

class Writer {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + size);
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U16(std::uint32_t v) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void F32(float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    U32(v);
  }
  std::vector<std::uint8_t> out;
};

class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& data) : data_(data) {}
  bool Bytes(void* into, std::size_t size) {
    if (data_.size() - at_ < size) return false;
    std::memcpy(into, data_.data() + at_, size);
    at_ += size;
    return true;
  }
  bool U32(std::uint32_t& v) {
    std::uint8_t b[4];
    if (!Bytes(b, 4)) return false;
    v = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 | static_cast<std::uint32_t>(b[2]) << 16 |
        static_cast<std::uint32_t>(b[3]) << 24;
    return true;
  }
  bool U16(std::uint32_t& v) {
    std::uint8_t b[2];
    if (!Bytes(b, 2)) return false;
    v = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8;
    return true;
  }
  bool F32(float& f) {
    std::uint32_t v;
    if (!U32(v)) return false;
    std::memcpy(&f, &v, 4);
    return true;
  }
  std::size_t at() const { return at_; }
  bool atEnd() const { return at_ == data_.size(); }

 private:
  const std::vector<std::uint8_t>& data_;
  std::size_t at_ = 0;
};

}  // namespace

bool WriteBakedGlyphs(const BakedGlyphs& baked, const std::filesystem::path& path, std::string& error) {
  Writer w;
  w.Bytes(kMagic, sizeof kMagic);
  w.U32(kVersion);
  w.U32(static_cast<std::uint32_t>(baked.pixelSize));
  w.F32(baked.lineHeight);
  w.U32(static_cast<std::uint32_t>(baked.glyphs.size()));
  for (const auto& [key, glyph] : baked.glyphs) {
    w.U32(key.first);
    w.out.push_back(key.second ? 1 : 0);
    w.U16(static_cast<std::uint32_t>(glyph.width));
    w.U16(static_cast<std::uint32_t>(glyph.height));
    w.F32(glyph.advance);
    w.F32(glyph.yOffset);
    w.Bytes(glyph.coverage.data(), glyph.coverage.size());
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(w.out.data()), static_cast<std::streamsize>(w.out.size()));
  if (!file.flush()) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

bool ReadBakedGlyphs(const std::filesystem::path& path, BakedGlyphs& baked, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path.string();
    return false;
  }
  const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Reader r(data);
  const auto fail = [&](const std::string& what) {
    error = path.string() + ": " + what + " at byte " + std::to_string(r.at());
    return false;
  };
  char magic[sizeof kMagic];
  std::uint32_t version = 0, pixelSize = 0, count = 0;
  if (!r.Bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return fail("not a glyph file");
  if (!r.U32(version) || version != kVersion) return fail("glyph file version " + std::to_string(version) + ", not 1");
  if (!r.U32(pixelSize) || !r.F32(baked.lineHeight) || !r.U32(count)) return fail("header cut short");
  baked.pixelSize = static_cast<int>(pixelSize);
  baked.glyphs.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t codepoint = 0, w = 0, h = 0;
    std::uint8_t bold = 0;
    GlyphPicture glyph;
    if (!r.U32(codepoint) || !r.Bytes(&bold, 1) || !r.U16(w) || !r.U16(h) || !r.F32(glyph.advance) || !r.F32(glyph.yOffset))
      return fail("glyph " + std::to_string(i) + " of " + std::to_string(count) + " cut short");
    if (w > kLargestGlyph || h > kLargestGlyph || bold > 1) return fail("glyph " + std::to_string(i) + " is damaged");
    glyph.width = static_cast<int>(w);
    glyph.height = static_cast<int>(h);
    glyph.coverage.resize(static_cast<std::size_t>(w) * h);
    if (!r.Bytes(glyph.coverage.data(), glyph.coverage.size()))
      return fail("glyph " + std::to_string(i) + " of " + std::to_string(count) + " cut short");
    baked.glyphs.insert_or_assign({codepoint, bold != 0}, std::move(glyph));
  }
  if (!r.atEnd()) return fail("bytes after the last glyph");
  return true;
}

}  // namespace render
