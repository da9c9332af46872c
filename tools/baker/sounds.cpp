/*
 * Turns recipe text into 16-bit mono WAV files. ParseSoundRecipes reads the lines into SoundRecipe
 * values and checks their ranges, and LoadSoundRecipes runs it over a folder and refuses a name
 * made twice. Synthesise then has AddVoice sum the voices into one float buffer, refuses a sum
 * that clips and converts the rest to integers, which WriteWav stores. AddVoice divides by the
 * pitch, so it depends on the limits the parser sets. Failures come back as false with a message
 * in error.
 */
#include "tools/baker/sounds.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "tools/baker/recipe_file.h"

namespace baker {

namespace {

// Limits a voice's start and length as well as a sound's length. The messages spell the limit out
// as 2 seconds, so change them together.
constexpr float kLongestSound = 2.0f;

// strtof stops at the first character it cannot use, so the test of *end refuses text such as
// "0.5s", and isfinite refuses "nan" and "inf". Both limits are allowed values. out is overwritten
// even when the answer is false.
bool Number(const std::string& text, float low, float high, float& out) {
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(out) && out >= low && out <= high;
}

bool WaveFrom(const std::string& text, Voice::Wave& wave) {
  static const std::map<std::string, Voice::Wave> kWaves = {{"sine", Voice::Wave::Sine},
                                                           {"triangle", Voice::Wave::Triangle},
                                                           {"square", Voice::Wave::Square},
                                                           {"saw", Voice::Wave::Saw},
                                                           {"noise", Voice::Wave::Noise}};
  const auto it = kWaves.find(text);
  if (it == kWaves.end()) return false;
  wave = it->second;
  return true;
}

// One period of a wave at phase p in [0, 1).
float Shape(Voice::Wave wave, float p) {
  switch (wave) {
    case Voice::Wave::Sine: return std::sin(2 * std::numbers::pi_v<float> * p);
    // Rises from -1 at p = 0 to 1 at p = 0.5 and falls back; p = 0.25 and p = 0.75 both give 0.
    case Voice::Wave::Triangle: return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
    case Voice::Wave::Square: return p < 0.5f ? 1.0f : -1.0f;
    case Voice::Wave::Saw: return 2 * p - 1;
    // Noise has no period; AddVoice draws it from the Noise generator instead.
    case Voice::Wave::Noise: break;
  }
  return 0;
}

// The same noise on every bake: a small generator of our own.
struct Noise {
  // Must not be zero, because the shifts and xors turn zero into zero for good.
  std::uint32_t state = 0x9e3779b9u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state to -1 to 1; a state of 0x80000000 gives 0.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

void AddVoice(const Voice& v, std::vector<float>& mix) {
  const int first = static_cast<int>(std::lround(v.at * kSoundRate));
  const int count = static_cast<int>(std::lround(v.length * kSoundRate));
  // At least one sample long, so a voice with ATTACK 0 still starts from silence at i = 0 and is
  // at full gain on the next sample.
  const float attack = std::max(v.attack, 1.0f / kSoundRate);
  // Falls to a thousandth (-60 dB) by the end, and the last millisecond fades to nothing.
  const float decay = std::log(1000.0f) / std::max(v.length - attack, 1.0f / kSoundRate);
  Noise noise;
  float phase = 0, lowPassed = 0;
  // The bound on mix matters: the parser lets a voice overrun its sound by 0.0001 s, about four
  // samples, and start and length are rounded separately.
  for (int i = 0; i < count && first + i < static_cast<int>(mix.size()); ++i) {
    const float t = static_cast<float>(i) / kSoundRate;
    // Runs from 0 towards 1. Half way through a glide from 440 to 880 Hz the pitch is 440 * 2^0.5,
    // about 622 Hz.
    const float along = v.length > 0 ? t / v.length : 0;
    // Pitch glides evenly in octaves, as the ear hears it.
    const float hz = v.hz * std::pow(v.hz2 / v.hz, along);
    float sample;
    if (v.wave == Voice::Wave::Noise) {
      // One-pole low-pass: k is the share of the gap to the new noise value closed per sample,
      // about 0.13 for a 1000 Hz cut-off.
      const float k = 1.0f - std::exp(-2 * std::numbers::pi_v<float> * hz / kSoundRate);
      lowPassed += k * (noise.Next() - lowPassed);
      // The filter takes level away, hence the doubling; a sample may pass 1 here, and Synthesise
      // measures the real peak.
      sample = lowPassed * 2.0f;
    } else {
      sample = Shape(v.wave, phase);
      // Phase is accumulated rather than computed from t, so a gliding pitch makes no jumps in the
      // wave.
      phase += hz / kSoundRate;
      phase -= std::floor(phase);
    }
    float envelope = t < attack ? t / attack : std::exp(-decay * (t - attack));
    const float left = v.length - t;
    if (left < 0.001f) envelope *= std::max(left, 0.0f) / 0.001f;
    mix[static_cast<std::size_t>(first + i)] += v.gain * envelope * sample;
  }
}

}  // namespace

// Appends to sounds and stops at the first bad line, leaving what was read so far. Tones join the
// latest sound in the list, so pass an empty list to have a tone before the first sound line
// refused.
bool ParseSoundRecipes(const std::string& text, const std::string& fileName, std::vector<SoundRecipe>& sounds,
                       std::string& error) {
  std::istringstream in(text);
  int lineNo = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++lineNo;
    // Without a '#', find gives npos and substr keeps the whole line.
    const std::vector<std::string> t = Tokens(raw.substr(0, raw.find('#')));
    if (t.empty()) continue;
    const std::string where = fileName + ":" + std::to_string(lineNo);
    auto fail = [&](const std::string& what) {
      error = where + ": " + what;
      return false;
    };
    if (t[0] == "sound") {
      SoundRecipe sound;
      sound.where = where;
      if (t.size() != 3) return fail("expected sound NAME SECONDS");
      sound.name = t[1];
      if (!std::all_of(sound.name.begin(), sound.name.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)) || c == '_'; }))
        return fail("sound name '" + sound.name + "' is not lower-case letters");
      if (!Number(t[2], 0.01f, kLongestSound, sound.seconds)) return fail("length '" + t[2] + "' is not 0.01 to 2 seconds");
      sounds.push_back(std::move(sound));
    } else if (t[0] == "tone") {
      if (sounds.empty()) return fail("tone before the first sound line");
      if (t.size() != 8) return fail("expected tone AT LENGTH HZ HZ2 WAVE GAIN ATTACK");
      Voice v;
      if (!Number(t[1], 0, kLongestSound, v.at) || !Number(t[2], 0.001f, kLongestSound, v.length))
        return fail("bad time '" + t[1] + " " + t[2] + "'");
      if (!Number(t[3], 20, 20000, v.hz) || !Number(t[4], 20, 20000, v.hz2))
        return fail("bad pitch '" + t[3] + " " + t[4] + "' (20 to 20000 Hz)");
      if (!WaveFrom(t[5], v.wave)) return fail("unknown wave '" + t[5] + "' (sine, triangle, square, saw, noise)");
      if (!Number(t[6], 0, 1, v.gain)) return fail("gain '" + t[6] + "' is not 0 to 1");
      // Checked after the length, which is its upper limit.
      if (!Number(t[7], 0, v.length, v.attack)) return fail("attack '" + t[7] + "' is not 0 to the voice's length");
      SoundRecipe& sound = sounds.back();
      // The slack absorbs the rounding of decimal times to float.
      if (v.at + v.length > sound.seconds + 1e-4f)
        return fail("the voice ends after its sound (" + std::to_string(sound.seconds) + " s)");
      sound.voices.push_back(v);
    } else {
      return fail("unknown line '" + t[0] + "'");
    }
  }
  // Can be checked only here, since a sound's tones follow its own line.
  for (const SoundRecipe& sound : sounds)
    if (sound.voices.empty()) return (error = sound.where + ": sound " + sound.name + " has no tone", false);
  return true;
}

bool LoadSoundRecipes(const std::filesystem::path& folder, std::vector<SoundRecipe>& sounds, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return (error = "no sound folder " + folder.string(), false);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  // Directory order is unspecified; sorting gives the same sound order on each run.
  std::sort(files.begin(), files.end());
  sounds.clear();
  for (const auto& path : files) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return (error = "cannot read " + path.string(), false);
    // A fresh list per file, so a tone cannot join the last sound of the file before.
    std::vector<SoundRecipe> found;
    if (!ParseSoundRecipes(text.str(), path.string(), found, error)) return false;
    for (SoundRecipe& s : found) {
      for (const SoundRecipe& other : sounds)
        if (other.name == s.name) return (error = s.where + ": sound " + s.name + " is already made at " + other.where, false);
      sounds.push_back(std::move(s));
    }
  }
  return true;
}

bool Synthesise(const SoundRecipe& sound, std::vector<std::int16_t>& samples, std::string& error) {
  std::vector<float> mix(static_cast<std::size_t>(std::lround(sound.seconds * kSoundRate)), 0.0f);
  for (const Voice& v : sound.voices) AddVoice(v, mix);
  float peak = 0;
  for (const float s : mix) peak = std::max(peak, std::fabs(s));
  // Too loud a sum is refused, not clamped, so the conversion below stays within 16 bits: 1.0
  // becomes 32767 and -1.0 becomes -32767.
  if (peak > 1.0f) {
    error = sound.where + ": sound " + sound.name + " clips (its peak is " + std::to_string(peak) + "); lower the gains";
    return false;
  }
  samples.resize(mix.size());
  std::transform(mix.begin(), mix.end(), samples.begin(),
                 [](float s) { return static_cast<std::int16_t>(std::lround(s * 32767.0f)); });
  return true;
}

bool WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, std::string& error) {
  std::ofstream out(path, std::ios::binary);
  // WAV numbers are little-endian; writing the low byte first gives the same file on any machine.
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&out](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
  };
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header, then
  // the samples. One second has 88200 sample bytes, so 88236.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSoundRate);
  u32(kSoundRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (const std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  // Flushing first brings out errors of writes still in the buffer; a file that did not open fails
  // here too.
  if (!out.flush()) return (error = "cannot write " + path.string(), false);
  return true;
}

}  // namespace baker
