// Any bytes as a sound file: the reader either gives samples, no more than the
// bytes can hold at the lowest rate it takes resampled up to 44.1 kHz, or
// refuses with a reason; it never reads outside the bytes (ASan watches).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/desktop/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so that a read one byte past the end is caught.
  const std::vector<unsigned char> bytes(data, data + size);
  std::vector<std::int16_t> samples;
  std::string error;
  if (desktop::ParseWav(std::span<const unsigned char>(bytes), samples, error)) {
    // 8-bit mono at 8 kHz is the most samples a byte can become.
    if (samples.size() > size * static_cast<std::size_t>(desktop::kWavRate) / 8000 + 1) std::abort();
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
