/*
 * Feeds WAV files to the parser and compares the samples or the error text it gives back. Most of
 * the files are built in memory and go through Parse to ParseWav; the last tests call ReadWavFile
 * on real paths, where the error also carries the file's name. Good files must come out as 16-bit
 * mono at 44100 Hz whatever their layout, and bad ones must be refused with the exact reason. The
 * baked sounds are tested only in a build that defines the asset folder.
 */
#include "platform/desktop/wav_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "tests/platform/desktop/wav_bytes.h"

namespace desktop {
namespace {

using test::Bytes;
using test::Chunk;
using test::Extensible;
using test::Fmt;
using test::Pcm16;
using test::Riff;

// Parses from a heap block of exactly the file's size, so that the sanitizer
// build catches any read past the end.
bool Parse(const Bytes& file, std::vector<std::int16_t>& samples, std::string& error) {
  const auto exact = std::make_unique<unsigned char[]>(file.size());
  std::copy(file.begin(), file.end(), exact.get());
  return ParseWav({exact.get(), file.size()}, samples, error);
}

TEST(WavFile, ReadsPcmAs16BitMonoAt44100) {
  // The expected values follow from the conversions. An 8-bit sample is centred on 128 and scaled
  // by 256, so 192 gives (192 - 128) * 256 = 16384. A stereo frame becomes the mean of its two
  // samples, and 5 with -6 comes out as 0. At 22050 Hz a midpoint is put between neighbours, and
  // the last sample, having none after it, is repeated.
  const struct {
    const char* what;
    Bytes file;
    std::vector<std::int16_t> samples;
  } cases[] = {
      {"16-bit mono 44100 unchanged",
       Riff({Fmt(1, 1, 44100, 16), Chunk("data", Pcm16({0, 1, -1, 32767, -32768, 1234}))}),
       {0, 1, -1, 32767, -32768, 1234}},
      {"extensible PCM", Riff({Extensible(1, 44100, 16, 1), Chunk("data", Pcm16({7, -7}))}), {7, -7}},
      {"stereo mixed down",
       Riff({Fmt(1, 2, 44100, 16), Chunk("data", Pcm16({1000, 3000, -32768, -32768, 32767, 32767, 5, -6}))}),
       {2000, -32768, 32767, 0}},
      {"8-bit unsigned", Riff({Fmt(1, 1, 44100, 8), Chunk("data", {128, 255, 0, 192})}), {0, 32512, -32768, 16384}},
      {"22050 doubled, in-between samples interpolated",
       Riff({Fmt(1, 1, 22050, 16), Chunk("data", Pcm16({0, 1000, -1000}))}),
       {0, 500, 1000, 0, -1000, -1000}},
      {"88200 halved", Riff({Fmt(1, 1, 88200, 16), Chunk("data", Pcm16({0, 100, 200, 300, 400, 500}))}), {0, 200, 400}},
      {"unknown chunks skipped, odd ones with their pad byte",
       Riff({Chunk("LIST", {'a', 'b', 'c'}), Fmt(1, 1, 44100, 16), Chunk("junk", {1}), Chunk("data", Pcm16({5, 6}))}),
       {5, 6}},
      {"odd-sized 8-bit data", Riff({Fmt(1, 1, 44100, 8), Chunk("data", {129, 127, 128})}), {256, -256, 0}},
      // A streamed file's data size is unset: the whole frames that are there.
      {"data size past the end",
       [] {
         // Chunk takes the size as 64 bits, so 0xFFFFFFFF stays positive here and is not mistaken
         // for the -1 that means "use the body's size".
         Bytes f = Riff({Fmt(1, 2, 44100, 16), Chunk("data", Pcm16({10, 20, 30, 40}), 0xFFFFFFFF)});
         f.push_back(9);  // half a frame
         return f;
       }(),
       {15, 35}},
      {"empty data", Riff({Fmt(1, 1, 44100, 16), Chunk("data", {})}), {}},
  };
  for (const auto& c : cases) {
    // The leftover 99 must be gone afterwards, even for the empty data chunk: the parser replaces
    // what the vector held and does not append to it.
    std::vector<std::int16_t> samples{99};
    std::string error;
    EXPECT_TRUE(Parse(c.file, samples, error)) << c.what << ": " << error;
    EXPECT_EQ(samples, c.samples) << c.what;
  }
}

TEST(WavFile, MalformedFilesSayWhatIsWrong) {
  // A good data chunk for the rows whose fault lies in the fmt chunk, so that a missing data chunk
  // cannot be the reason for the refusal.
  const Bytes pcm = Chunk("data", Pcm16({1, 2}));
  // The byte in a "truncated chunk header" message is where that header starts, 12 being just
  // after the RIFF header. In a "runs past the end" message it is where the file ends: 12 bytes of
  // RIFF header, 8 of chunk header and 16 of body make 36. A chunk id is quoted with '?' for an
  // unprintable character, so the message stays readable.
  const struct {
    Bytes file;
    const char* error;
  } cases[] = {
      {{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}, "truncated RIFF header"},
      {{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF file"},
      {{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "a RIFF file but not WAVE"},
      {Riff({Bytes{'f', 'm', 't', ' ', 16}}), "truncated chunk header at byte 12"},
      {Riff({Chunk("fmt ", Bytes(16), 100)}), "'fmt ' chunk of 100 bytes runs past the end at byte 36"},
      {Riff({Chunk("LI\x01T", {}, 0x7FFFFFFF)}), "'LI?T' chunk of 2147483647 bytes runs past the end at byte 20"},
      {Riff({Chunk("LIST", {'a', 'b'})}), "no fmt chunk"},
      {Riff({pcm, Fmt(1, 1, 44100, 16)}), "data chunk before the fmt chunk"},
      {Riff({Fmt(1, 1, 44100, 16)}), "no data chunk"},
      {Riff({Chunk("fmt ", Bytes(14)), pcm}), "fmt chunk of 14 bytes (16 at least)"},
      {Riff({Fmt(1, 0, 44100, 16, 2), pcm}), "zero channels"},
      {Riff({Fmt(1, 6, 44100, 16), pcm}), "6 channels (1 or 2 only)"},
      {Riff({Fmt(3, 1, 44100, 32), pcm}), "unsupported format tag 3 (PCM only)"},
      {Riff({Extensible(1, 44100, 32, 3), pcm}), "extensible format whose subformat is not PCM"},
      {Riff({Fmt(0xFFFE, 1, 44100, 16), pcm}), "extensible fmt chunk of 16 bytes (40 at least)"},
      {Riff({Fmt(1, 1, 44100, 24), pcm}), "24-bit samples (8 or 16 only)"},
      {Riff({Fmt(1, 1, 4000, 16), pcm}), "sample rate 4000 Hz (8000 to 192000 only)"},
      {Riff({Fmt(1, 2, 44100, 16, 2), pcm}), "block align 2 does not match 2 channels of 16 bits"},
  };
  for (const auto& c : cases) {
    std::vector<std::int16_t> samples;
    std::string error;
    EXPECT_FALSE(Parse(c.file, samples, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

// Cut anywhere, a file is refused or gives the whole frames before the cut.
TEST(WavFile, EveryTruncationIsRefusedOrAPrefix) {
  // The one-byte LIST chunk puts a pad byte among the cuts, and the 22050 Hz rate brings in the
  // resampler: 4 stereo frames become the 8 samples asserted below.
  const Bytes file = Riff({Chunk("LIST", {'x'}), Fmt(1, 2, 22050, 16),
                           Chunk("data", Pcm16({100, 300, -5, 5, 32767, 32767, -32768, -32767}))});
  std::vector<std::int16_t> whole;
  std::string error;
  ASSERT_TRUE(Parse(file, whole, error)) << error;
  ASSERT_EQ(whole.size(), 8u);
  for (std::size_t cut = 0; cut < file.size(); ++cut) {
    std::vector<std::int16_t> samples;
    error.clear();
    if (!Parse(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut)), samples, error)) {
      // A refusal without a reason would leave the player of the file nothing to report; error was
      // cleared above, so the text must come from this cut.
      EXPECT_FALSE(error.empty()) << cut;
      continue;
    }
    // Past the last frame the resampler holds it, so all but the last sample agree.
    ASSERT_LE(samples.size(), whole.size()) << cut;
    // Cut after two frames, the file gives 200, 100, 0, 0, while the whole one goes on from the
    // third sample towards 32767. Only the last sample differs, so it is left out of the
    // comparison. An empty result has no last sample, and subtracting 1 from its size would wrap.
    const std::size_t settled = samples.empty() ? 0 : samples.size() - 1;
    EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(settled), whole.begin()))
        << cut;
  }
}

TEST(WavFile, AFileThatIsMissingOrBadIsNamed) {
  std::vector<std::int16_t> samples;
  std::string error;
  const std::filesystem::path dir = testing::TempDir();
  EXPECT_FALSE(ReadWavFile(dir / "tessera-no-such.wav", samples, error));
  EXPECT_NE(error.find("tessera-no-such.wav: "), std::string::npos) << error;
  // The process id keeps test runs that share the temporary folder from writing or removing each
  // other's file.
  const auto bad = dir / ("tessera-bad-" + std::to_string(::getpid()) + ".wav");
  // The length is given because the text holds zero bytes, at which a C string would end.
  std::ofstream(bad, std::ios::binary).write("RIFF\4\0\0\0WAVE", 12);
  EXPECT_FALSE(ReadWavFile(bad, samples, error));
  EXPECT_EQ(error, bad.string() + ": no fmt chunk");
  std::filesystem::remove(bad);
}

#ifdef TESSERA_ASSET_DIR
// The baker writes the canonical 44-byte header and then the samples; they
// must come out exactly as baked.
TEST(WavFile, BakedSoundsComeOutAsBaked) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TESSERA_ASSET_DIR) / "Sounds")) {
    if (entry.path().extension() != ".wav") continue;
    ++count;
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(in), {}};
    // Both this and the "data" check come before the header is skipped: with fewer than 44 bytes
    // the subtraction below would wrap, and with another layout byte 44 would not be the first
    // sample.
    ASSERT_GT(file.size(), 44u) << entry.path();
    ASSERT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data") << entry.path();
    std::vector<std::int16_t> baked((file.size() - 44) / 2);
    for (std::size_t i = 0; i < baked.size(); ++i)
      baked[i] = static_cast<std::int16_t>(file[44 + 2 * i] | file[45 + 2 * i] << 8);
    std::vector<std::int16_t> samples;
    std::string error;
    ASSERT_TRUE(ReadWavFile(entry.path(), samples, error)) << error;
    EXPECT_EQ(samples, baked) << entry.path();
  }
  // Without this an empty folder would pass, since the loop would have compared nothing.
  EXPECT_GE(count, 7);  // every sound the game plays
}
#endif

}  // namespace
}  // namespace desktop
