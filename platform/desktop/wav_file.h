#pragma once
// RIFF/WAVE files as the sound service plays them: 16-bit mono samples at the
// device's rate. Reads PCM (plain or WAVE_FORMAT_EXTENSIBLE), 8-bit unsigned or
// 16-bit signed, mono or stereo (mixed down), 8000 to 192000 Hz (resampled).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace desktop {

inline constexpr int kWavRate = 44100;

// The samples of a file's bytes; false with what is wrong when they are not a
// WAV of the kinds above. Every read is bounded by the bytes given.
bool ParseWav(std::span<const unsigned char> bytes, std::vector<std::int16_t>& samples, std::string& error);

// The same for a file on disk; the error names the file.
bool ReadWavFile(const std::filesystem::path& path, std::vector<std::int16_t>& samples, std::string& error);

}  // namespace desktop
