// The baker's sounds: bad recipe lines are refused with file, line and what is
// wrong; a mix that would clip is refused; and every sound the game plays is
// baked as a WAV that SDL reads back as 16-bit mono at the baked rate.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/sound_names.h"
#include "tools/baker/sounds.h"

namespace {

TEST(SoundRecipes, BadLinesNameTheLineAndTheProblem) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"tone 0 0.1 440 440 sine 0.5 0.01\n", "t.txt:1: tone before the first sound line"},
      {"sound Pick 0.1\n", "t.txt:1: sound name 'Pick' is not lower-case letters"},
      {"sound pick 3\n", "t.txt:1: length '3' is not 0.01 to 2 seconds"},
      {"sound pick 0.1\n  tone 0 0.1 440 440 buzz 0.5 0.01\n", "t.txt:2: unknown wave 'buzz' (sine, triangle, square, saw, noise)"},
      {"sound pick 0.1\n  tone 0 0.1 10 440 sine 0.5 0.01\n", "t.txt:2: bad pitch '10 440' (20 to 20000 Hz)"},
      {"sound pick 0.1\n  tone 0.05 0.1 440 440 sine 0.5 0.01\n", "t.txt:2: the voice ends after its sound (0.100000 s)"},
      {"sound pick 0.1\n", "t.txt:1: sound pick has no tone"},
      {"sound pick 0.1\n  tone 0 0.1 440 440 sine 0.5\n", "t.txt:2: expected tone AT LENGTH HZ HZ2 WAVE GAIN ATTACK"},
      {"beep\n", "t.txt:1: unknown line 'beep'"},
  };
  for (const auto& c : cases) {
    std::vector<baker::SoundRecipe> sounds;
    std::string error;
    EXPECT_FALSE(baker::ParseSoundRecipes(c.text, "t.txt", sounds, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(SoundRecipes, AMixThatWouldClipIsRefused) {
  std::vector<baker::SoundRecipe> sounds;
  std::string error;
  ASSERT_TRUE(baker::ParseSoundRecipes("sound loud 0.1\n  tone 0 0.1 440 440 square 0.7 0.001\n"
                                       "  tone 0 0.1 440 440 square 0.7 0.001\n",
                                       "t.txt", sounds, error))
      << error;
  std::vector<std::int16_t> samples;
  EXPECT_FALSE(baker::Synthesise(sounds[0], samples, error));
  EXPECT_NE(error.find("t.txt:1: sound loud clips"), std::string::npos) << error;
}

TEST(BakedSounds, EverySoundTheGamePlaysIsAWavSdlReads) {
  for (const char* name : tessera::sounds::kAll) {
    const std::string path = std::string(TESSERA_ASSET_DIR) + "/Sounds/" + name + ".wav";
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(path.c_str(), &format, &buffer, &length), nullptr) << path << ": " << SDL_GetError();
    EXPECT_EQ(format.freq, baker::kSoundRate) << name;
    EXPECT_EQ(format.channels, 1) << name;
    EXPECT_EQ(format.format, AUDIO_S16LSB) << name;
    // Short sounds of play, never silence: somewhere the wave is well above the floor.
    const auto* samples = reinterpret_cast<const std::int16_t*>(buffer);
    int peak = 0;
    for (Uint32 i = 0; i < length / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    EXPECT_GT(peak, 3000) << name;
    EXPECT_LE(length / 2, static_cast<Uint32>(baker::kSoundRate)) << name << " lasts a second at most";
    SDL_FreeWAV(buffer);
  }
}

}  // namespace
