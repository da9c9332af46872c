// The sound service without a sound card: the reasons it gives when it cannot
// open, that it then keeps no sound library mapped, and its mixer thread on
// ALSA's "null" device, which takes samples and plays them into nothing.

#include "platform/desktop/alsa_audio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/desktop/wav_bytes.h"

namespace desktop {
namespace {

constexpr long kToneFrames = 4410;  // 0.1 s

bool SoundLibraryMapped() {
  std::ifstream maps("/proc/self/maps");
  const std::string text{std::istreambuf_iterator<char>(maps), {}};
  return text.find("libasound.so") != std::string::npos;
}

// The mixer thread's lines of /proc/self/task/*/status.
std::vector<std::string> MixerStatus() {
  std::vector<std::string> lines;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    if (name != AlsaAudio::kThreadName) continue;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) lines.push_back(line);
  }
  return lines;
}

// Times the mixer thread has been switched to so far.
long MixerSwitches() {
  long switches = 0;
  for (const std::string& line : MixerStatus())
    if (line.find("ctxt_switches:") != std::string::npos) switches += std::stol(line.substr(line.find(':') + 1));
  return switches;
}

// Whether the mixer thread is blocked. It says it is idle just before it
// blocks: until it has, a busy machine may still switch it out and back.
bool MixerBlocked() {
  for (const std::string& line : MixerStatus())
    if (line.rfind("State:", 0) == 0) {
      const std::size_t code = line.find_first_not_of(" \t", 6);  // "State:\tS (sleeping)"
      return code != std::string::npos && line[code] == 'S';
    }
  return false;
}

class SoundFolder : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("tessera-sounds-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // A library the process links may hold libasound already; the service
    // must leave it as it found it.
    mappedBefore_ = SoundLibraryMapped();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void Write(const std::string& name, const test::Bytes& bytes) {
    std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
  }
  void WriteTone() {
    test::Bytes data;
    for (long i = 0; i < kToneFrames; ++i) test::Put16(data, i % 100 < 50 ? 8000 : 0xffff & -8000);
    Write("tone.wav", test::Riff({test::Fmt(1, 1, 44100, 16), test::Chunk("data", data)}));
  }

  std::filesystem::path dir_;
  bool mappedBefore_ = false;
};

TEST_F(SoundFolder, NoSoundsIsTheReasonAndNoLibraryIsOpened) {
  std::string error;
  EXPECT_EQ(OpenAlsaAudio(dir_, error), nullptr);
  EXPECT_EQ(error, "no sounds in " + dir_.string());
  Write("bad.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
  Write("notes.txt", {'h', 'i'});
  EXPECT_EQ(OpenAlsaAudio(dir_, error), nullptr);
  EXPECT_EQ(error, "no sounds in " + dir_.string() + " (" + (dir_ / "bad.wav").string() + ": no fmt chunk)");
  EXPECT_EQ(SoundLibraryMapped(), mappedBefore_);
}

// With a sound card the default device opens and there is nothing to check.
TEST_F(SoundFolder, WithoutADeviceTheLibraryIsUnmappedAgain) {
  WriteTone();
  std::string error;
  if (OpenAlsaAudio(dir_, error)) GTEST_SKIP() << "this machine has a sound device";
  EXPECT_TRUE(error.starts_with("no sound device: ") || error.starts_with("no sound library (libasound.so.2): "))
      << error;
  EXPECT_EQ(SoundLibraryMapped(), mappedBefore_) << error;
}

TEST_F(SoundFolder, TheMixerPlaysVoicesOutAndThenSleeps) {
  WriteTone();
  std::string error;
  {
    std::unique_ptr<AlsaAudio> audio = OpenAlsaDevice(dir_, "null", error);
    ASSERT_NE(audio, nullptr) << error;
    ASSERT_TRUE(audio->WaitIdle(std::chrono::seconds(5)));
    EXPECT_EQ(audio->framesWritten(), 0);

    audio->Play("tone");
    ASSERT_TRUE(audio->WaitIdle(std::chrono::seconds(5)));
    const long once = audio->framesWritten();
    EXPECT_GE(once, kToneFrames);
    // Asleep: the thread neither wakes nor writes silence while nothing plays.
    for (int i = 0; i < 5000 && !MixerBlocked(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(MixerBlocked());
    const long switches = MixerSwitches();
    ASSERT_GT(switches, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(MixerSwitches(), switches);
    EXPECT_EQ(audio->framesWritten(), once);

    // Nothing plays for a name without a sound, nor while muted.
    audio->Play("beep");
    audio->SetMuted(true);
    audio->Play("tone");
    EXPECT_TRUE(audio->muted());
    ASSERT_TRUE(audio->WaitIdle(std::chrono::seconds(5)));
    EXPECT_EQ(audio->framesWritten(), once);

    // Woken again, the device is prepared anew; a burst overlaps rather than queues.
    audio->SetMuted(false);
    for (int i = 0; i < 20; ++i) audio->Play("tone");
    ASSERT_TRUE(audio->WaitIdle(std::chrono::seconds(5)));
    const long burst = audio->framesWritten() - once;
    EXPECT_GE(burst, kToneFrames);
    EXPECT_LT(burst, 4 * kToneFrames);
  }
  EXPECT_EQ(SoundLibraryMapped(), mappedBefore_);
}

}  // namespace
}  // namespace desktop
