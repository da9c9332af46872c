#include "platform/desktop/wav_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace desktop {

namespace {

constexpr std::uint16_t kTagPcm = 1;
constexpr std::uint16_t kTagExtensible = 0xFFFE;
// The GUID of an extensible file's PCM subformat after its leading format tag.
constexpr unsigned char kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// A sound of play lasts a second or two; a larger file is not one of ours.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

struct Format {
  unsigned channels = 0;
  unsigned rate = 0;
  unsigned bits = 0;
  unsigned blockAlign = 0;
};

// Little-endian fields; the callers have checked that the bytes are there.
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A chunk id for an error message, with bytes that do not print as '?'.
std::string IdText(const unsigned char* p) {
  std::string id(4, '?');
  for (int i = 0; i < 4; ++i)
    if (p[i] >= 0x20 && p[i] < 0x7f) id[static_cast<std::size_t>(i)] = static_cast<char>(p[i]);
  return "'" + id + "'";
}

bool ParseFormat(std::span<const unsigned char> chunk, Format& format, std::string& error) {
  if (chunk.size() < 16)
    return (error = "fmt chunk of " + std::to_string(chunk.size()) + " bytes (16 at least)", false);
  const unsigned char* p = chunk.data();
  const std::uint16_t tag = U16(p);
  if (tag == kTagExtensible) {
    if (chunk.size() < 40)
      return (error = "extensible fmt chunk of " + std::to_string(chunk.size()) + " bytes (40 at least)", false);
    if (U16(p + 24) != kTagPcm || std::memcmp(p + 26, kPcmGuidTail, sizeof kPcmGuidTail) != 0)
      return (error = "extensible format whose subformat is not PCM", false);
  } else if (tag != kTagPcm) {
    return (error = "unsupported format tag " + std::to_string(tag) + " (PCM only)", false);
  }
  format.channels = U16(p + 2);
  format.rate = U32(p + 4);
  format.blockAlign = U16(p + 12);
  format.bits = U16(p + 14);
  if (format.channels == 0) return (error = "zero channels", false);
  if (format.channels > 2) return (error = std::to_string(format.channels) + " channels (1 or 2 only)", false);
  if (format.bits != 8 && format.bits != 16)
    return (error = std::to_string(format.bits) + "-bit samples (8 or 16 only)", false);
  if (format.rate < 8000 || format.rate > 192000)
    return (error = "sample rate " + std::to_string(format.rate) + " Hz (8000 to 192000 only)", false);
  if (format.blockAlign != format.channels * format.bits / 8)
    return (error = "block align " + std::to_string(format.blockAlign) + " does not match " +
                    std::to_string(format.channels) + " channels of " + std::to_string(format.bits) + " bits",
            false);
  return true;
}

int Sample(const unsigned char* p, unsigned bits) {
  if (bits == 8) return (p[0] - 128) * 256;
  return static_cast<std::int16_t>(U16(p));
}

// Whole frames of the data, mixed down to mono and resampled linearly.
std::vector<std::int16_t> Decode(std::span<const unsigned char> data, const Format& format) {
  const std::size_t frames = data.size() / format.blockAlign;
  const unsigned step = format.bits / 8;
  std::vector<std::int16_t> mono(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const unsigned char* frame = data.data() + i * format.blockAlign;
    int sum = 0;
    for (unsigned c = 0; c < format.channels; ++c) sum += Sample(frame + c * step, format.bits);
    mono[i] = static_cast<std::int16_t>(sum / static_cast<int>(format.channels));
  }
  if (format.rate == static_cast<unsigned>(kWavRate) || frames == 0) return mono;
  // Output sample i lies at i * rate / kWavRate in the input: an index and a
  // fraction of kWavRate, exact in integers; past the last input it holds it.
  const auto count = static_cast<std::size_t>(static_cast<std::uint64_t>(frames) * kWavRate / format.rate);
  std::vector<std::int16_t> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t at = static_cast<std::uint64_t>(i) * format.rate;
    const auto index = static_cast<std::size_t>(at / kWavRate);
    const auto fraction = static_cast<std::int64_t>(at % kWavRate);
    const std::int64_t a = mono[index];
    const std::int64_t b = mono[std::min(index + 1, frames - 1)];
    out[i] = static_cast<std::int16_t>(a + (b - a) * fraction / kWavRate);
  }
  return out;
}

}  // namespace

bool ParseWav(std::span<const unsigned char> bytes, std::vector<std::int16_t>& samples, std::string& error) {
  if (bytes.size() < 12) return (error = "truncated RIFF header", false);
  if (std::memcmp(bytes.data(), "RIFF", 4) != 0) return (error = "not a RIFF file", false);
  if (std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) return (error = "a RIFF file but not WAVE", false);
  // The RIFF size is not trusted (streamed files leave it unset): the chunks
  // are walked to the end of the bytes, or to the data chunk.
  Format format;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at < bytes.size()) {
    if (bytes.size() - at < 8) return (error = "truncated chunk header at byte " + std::to_string(at), false);
    const unsigned char* header = bytes.data() + at;
    const std::size_t size = U32(header + 4);
    const std::size_t body = at + 8;
    const std::size_t left = bytes.size() - body;
    if (std::memcmp(header, "data", 4) == 0) {
      if (!haveFormat) return (error = "data chunk before the fmt chunk", false);
      // A data size past the end is taken as "to the end": streamed and cut
      // recordings carry one, and the whole frames that are there still play.
      samples = Decode(bytes.subspan(body, std::min(size, left)), format);
      return true;
    }
    if (size > left)
      return (error = IdText(header) + " chunk of " + std::to_string(size) + " bytes runs past the end at byte " +
                      std::to_string(bytes.size()),
              false);
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (!ParseFormat(bytes.subspan(body, size), format, error)) return false;
      haveFormat = true;
    }
    at = body + size + (size & 1);  // odd chunks carry a pad byte
  }
  return (error = haveFormat ? "no data chunk" : "no fmt chunk", false);
}

bool ReadWavFile(const std::filesystem::path& path, std::vector<std::int16_t>& samples, std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return (error = path.string() + ": " + ec.message(), false);
  if (size > kMaxFileBytes) return (error = path.string() + ": " + std::to_string(size) + " bytes, too large", false);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return (error = path.string() + ": cannot read", false);
  if (!ParseWav(bytes, samples, error)) return (error = path.string() + ": " + error, false);
  return true;
}

}  // namespace desktop
