#pragma once
// Sounds made from recipes: a few voices (tones or filtered noise) summed into
// 16-bit mono PCM and written as WAV. No recorded audio goes in.
//
//   sound NAME SECONDS                 a sound played by NAME, baked to Sounds/NAME.wav
//   tone AT LENGTH HZ HZ2 WAVE GAIN ATTACK
//                                      one voice from AT for LENGTH seconds; its pitch
//                                      glides from HZ to HZ2; WAVE is sine, triangle,
//                                      square, saw or noise (for noise HZ and HZ2 are the
//                                      cut-off of its low-pass); GAIN is the peak (0 to 1),
//                                      reached ATTACK seconds in, then it dies away by the end
// '#' starts a comment. A voice must end within its sound, and the sum of the
// voices must not clip.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace baker {

inline constexpr int kSoundRate = 44100;

struct Voice {
  enum class Wave { Sine, Triangle, Square, Saw, Noise } wave = Wave::Sine;
  float at = 0, length = 0, hz = 440, hz2 = 440, gain = 0.5f, attack = 0.005f;
};

struct SoundRecipe {
  std::string name;
  float seconds = 0;
  std::vector<Voice> voices;
  std::string where;  // "file:line" of the sound line
};

// Every sound of the recipe files of a folder (*.txt, in name order); names are unique.
bool LoadSoundRecipes(const std::filesystem::path& folder, std::vector<SoundRecipe>& sounds, std::string& error);
bool ParseSoundRecipes(const std::string& text, const std::string& fileName, std::vector<SoundRecipe>& sounds,
                       std::string& error);

// The samples of a sound at kSoundRate; false when the voices clip.
bool Synthesise(const SoundRecipe& sound, std::vector<std::int16_t>& samples, std::string& error);
bool WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, std::string& error);

}  // namespace baker
