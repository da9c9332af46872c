/*
 * Writes glyph pictures to one binary file and reads them back one at a time. WriteBakedGlyphs
 * builds the file in memory and stores it in one write. Open walks the file once, checks each
 * record and keeps only the metrics and the offset of the pixels, sorted for a binary search. Read
 * then looks up an entry and fetches its pixels from the stream, which stays open between calls.
 * Writer and Reader must agree on field order and widths, as the records carry no tags.
 */
#include "platform/render/baked_glyphs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>

namespace render {

namespace {

constexpr char kMagic[8] = {'T', 'S', 'G', 'L', 'Y', 'P', 'H', 'S'};
// Open accepts this value only, so raising it shuts out files written before until they are baked
// again.
constexpr std::uint32_t kVersion = 1;
// With both sides capped, one glyph covers at most 4096 x 4096 = 16777216 bytes.
constexpr int kLargestGlyph = 4096;  // pixels a side; more is a damaged file

class Writer {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + size);
  }
  // Shifting puts the low byte first whatever the machine's own order: 0x0102 goes out as 02 01 00
  // 00.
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

// Reads the file front to back; coverage is skipped, not seeked over, so that
// opening reads the file once.
class Reader {
 public:
  explicit Reader(std::istream& in) : in_(in) {}
  bool Bytes(void* into, std::size_t size) {
    in_.read(static_cast<char*>(into), static_cast<std::streamsize>(size));
    // Counts the bytes that really arrived, so after a short read at() tells where the data ended.
    at_ += static_cast<std::uint64_t>(in_.gcount());
    return static_cast<std::size_t>(in_.gcount()) == size;
  }
  // A size of 0 succeeds without moving, as a glyph with no pixels needs.
  bool Skip(std::size_t size) {
    in_.ignore(static_cast<std::streamsize>(size));
    at_ += static_cast<std::uint64_t>(in_.gcount());
    return static_cast<std::size_t>(in_.gcount()) == size;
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
  std::uint64_t at() const { return at_; }
  // Peeking at the end sets the stream's eof flag, which Open has to clear before glyphs are read.
  bool atEnd() { return in_.peek() == std::char_traits<char>::eof(); }

 private:
  std::istream& in_;
  std::uint64_t at_ = 0;
};

}  // namespace

bool WriteBakedGlyphs(const BakedGlyphs& baked, const std::filesystem::path& path, std::string& error) {
  Writer w;
  w.Bytes(kMagic, sizeof kMagic);
  w.U32(kVersion);
  w.U32(static_cast<std::uint32_t>(baked.pixelSize));
  w.F32(baked.lineHeight);
  w.U32(static_cast<std::uint32_t>(baked.glyphs.size()));
  // The map hands out its keys sorted and without duplicates, regular before bold for the same
  // code point.
  for (const auto& [key, glyph] : baked.glyphs) {
    w.U32(key.first);
    w.out.push_back(key.second ? 1 : 0);
    w.U16(static_cast<std::uint32_t>(glyph.width));
    w.U16(static_cast<std::uint32_t>(glyph.height));
    w.F32(glyph.advance);
    w.F32(glyph.yOffset);
    // The count is not stored: Open steps over width x height bytes, so coverage must hold exactly
    // that many or the next record is read from the wrong place.
    w.Bytes(glyph.coverage.data(), glyph.coverage.size());
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(w.out.data()), static_cast<std::streamsize>(w.out.size()));
  // Flushing brings out errors of buffered writes; a failed open also ends up here, since writing
  // to a failed stream does nothing.
  if (!file.flush()) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

bool GlyphFile::Open(const std::filesystem::path& path, std::string& error) {
  file_.close();
  // Closing a stream that has no file sets its fail flag, so the clear comes after the close.
  file_.clear();
  index_.clear();
  path_ = path;
  file_.open(path, std::ios::binary);
  if (!file_) {
    error = "cannot open " + path.string();
    return false;
  }
  Reader r(file_);
  // Drops the entries read so far and closes the file, so that isOpen() stays false after a failed
  // Open.
  const auto fail = [&](const std::string& what) {
    error = path.string() + ": " + what + " at byte " + std::to_string(r.at());
    index_.clear();
    file_.close();
    return false;
  };
  char magic[sizeof kMagic];
  std::uint32_t version = 0, pixelSize = 0, count = 0;
  if (!r.Bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return fail("not a glyph file");
  if (!r.U32(version)) return fail("header cut short");
  if (version != kVersion) return fail("glyph file version " + std::to_string(version) + ", not 1");
  if (!r.U32(pixelSize) || !r.F32(lineHeight_) || !r.U32(count)) return fail("header cut short");
  pixelSize_ = static_cast<int>(pixelSize);
  const auto cutShort = [&](std::uint32_t i) {
    return fail("glyph " + std::to_string(i) + " of " + std::to_string(count) + " cut short");
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    Entry entry;
    std::uint32_t w = 0, h = 0;
    std::uint8_t bold = 0;
    if (!r.U32(entry.codepoint) || !r.Bytes(&bold, 1) || !r.U16(w) || !r.U16(h) || !r.F32(entry.advance) ||
        !r.F32(entry.yOffset))
      return cutShort(i);
    if (w > kLargestGlyph || h > kLargestGlyph || bold > 1) return fail("glyph " + std::to_string(i) + " is damaged");
    entry.bold = bold != 0;
    entry.width = static_cast<int>(w);
    entry.height = static_cast<int>(h);
    // The header takes 24 bytes and a record's fields 17, so the first glyph's pixels start at 41.
    // If it is 10 x 12, the next record starts at 161 and its pixels at 178.
    entry.offset = r.at();
    if (!r.Skip(static_cast<std::size_t>(w) * h)) return cutShort(i);
    index_.push_back(entry);
  }
  if (!r.atEnd()) return fail("bytes after the last glyph");
  std::sort(index_.begin(), index_.end(), Before);
  // In sorted order a neighbour that does not come before the next one equals it. Regular and bold
  // of one code point differ, so they pass.
  const auto twice = std::adjacent_find(index_.begin(), index_.end(), [](const Entry& a, const Entry& b) { return !Before(a, b); });
  if (twice != index_.end()) {
    char what[64];
    std::snprintf(what, sizeof what, "U+%04X%s is there twice", twice->codepoint, twice->bold ? " bold" : "");
    error = path.string() + ": " + what;
    index_.clear();
    file_.close();
    return false;
  }
  index_.shrink_to_fit();
  file_.clear();  // the end was peeked at; the glyphs are read from here on
  return true;
}

bool GlyphFile::Before(const Entry& a, const Entry& b) { return std::tie(a.codepoint, a.bold) < std::tie(b.codepoint, b.bold); }

const GlyphFile::Entry* GlyphFile::Find(std::uint32_t codepoint, bool bold) const {
  Entry key;
  key.codepoint = codepoint;
  key.bold = bold;
  const auto it = std::lower_bound(index_.begin(), index_.end(), key, Before);
  // The search stops at the first entry not before the key, which may be another glyph: with 65
  // and 67 stored, asking for 66 lands on 67.
  return it != index_.end() && it->codepoint == codepoint && it->bold == bold ? &*it : nullptr;
}

bool GlyphFile::Read(std::uint32_t codepoint, bool bold, GlyphPicture& glyph, std::string& error) {
  const Entry* entry = Find(codepoint, bold);
  if (!entry) return false;
  glyph.width = entry->width;
  glyph.height = entry->height;
  glyph.advance = entry->advance;
  glyph.yOffset = entry->yOffset;
  glyph.coverage.resize(static_cast<std::size_t>(entry->width) * static_cast<std::size_t>(entry->height));
  // A glyph without pixels still has its advance, and needs no read.
  if (glyph.coverage.empty()) return true;
  // A fail flag left by an earlier read would make the seek and each later read fail too.
  file_.clear();
  file_.seekg(static_cast<std::streamoff>(entry->offset));
  file_.read(reinterpret_cast<char*>(glyph.coverage.data()), static_cast<std::streamsize>(glyph.coverage.size()));
  if (file_) return true;
  // Checked whole at Open: the file has changed since.
  glyph = GlyphPicture{};
  error = "cannot read the glyph at byte " + std::to_string(entry->offset) + " of " + path_.string();
  return false;
}

}  // namespace render
