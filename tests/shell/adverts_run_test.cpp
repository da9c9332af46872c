// The tessera binary run headless with scripts: the advert lines it logs from
// boot through the menu and a screen behind it, in a level started directly,
// and with adverts switched off in the settings file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/binary_run.h"

namespace {

namespace fs = std::filesystem;

class AdvertsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tessera-adverts-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the script with the settings text (none when empty); the log's lines.
  std::vector<std::string> Run(const std::string& script, const std::string& settings = "", const std::string& extra = "") {
    std::ofstream(dir / "script.txt") << script;
    std::string arguments = "--headless --seed 1 --script " + (dir / "script.txt").string() + " --prefs " +
                            (dir / "prefs.sqlite").string() + " --log " + (dir / "log.txt").string() + " " + extra;
    std::ofstream(dir / "settings.toml") << settings;
    arguments += " --settings " + (dir / "settings.toml").string();
    const testing_support::Outcome run = testing_support::RunProgram(TESSERA_BINARY, arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::string> lines;
    std::ifstream in(dir / "log.txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  fs::path dir;
};

// The advert lines of a log, in order, and what else the test looks for.
std::vector<std::string> Only(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    for (const std::string& w : wanted)
      if (line.starts_with(w)) kept.push_back(line);
  return kept;
}

const std::vector<std::string> kAdvertLines{"Handle", "Reload", "Interstitial is not", "XYZ ="};

TEST_F(AdvertsRun, BootMenuAndBackEachBringAFreshBanner) {
  const auto lines = Run(
      "wait 1.5s\n"
      "press MenuPanel/Canvas/PbRandom\n"
      "wait 1s\n"
      "press MenuPanel/Canvas/PbExit\n"
      "wait 1.5s\n");
  // Launch, the menu, the classic select (an interstitial made ready, no
  // banner of its own), the menu again.
  EXPECT_EQ(Only(lines, kAdvertLines),
            (std::vector<std::string>{"HandleAdLoaded event received", "HandleAdLoaded event received",
                                      "Reload  Interstitial ", "HandleInterstitialLoaded event received",
                                      "HandleAdLoaded event received"}));
}

TEST_F(AdvertsRun, ALevelStartedDirectlyAsksForItsBannerAfterItsSetUp) {
  const auto lines = Run("wait 3s\n", "", "--mode classic --level 0");
  EXPECT_EQ(Only(lines, kAdvertLines),
            (std::vector<std::string>{"HandleAdLoaded event received", "XYZ =8 9 2", "HandleAdLoaded event received"}));
}

TEST_F(AdvertsRun, ALevelPickedFromTheClassicSelectOpensTheInterstitialFirst) {
  const auto lines = Run(
      "wait 1.5s\n"
      "press MenuPanel/Canvas/PbRandom\n"
      "wait 2s\n"
      "press MenuPanel/Canvas/CellList/Cell0/Button\n"
      "wait 1s\n"
      "key Escape\n"
      "wait 3s\n");
  EXPECT_EQ(Only(lines, kAdvertLines),
            (std::vector<std::string>{"HandleAdLoaded event received", "HandleAdLoaded event received",
                                      "Reload  Interstitial ", "HandleInterstitialLoaded event received",
                                      "HandleInterstitialOpened event received",
                                      "HandleInterstitialClosed event received",
                                      // The game asks for a banner as it starts and again once framed.
                                      "HandleAdLoaded event received", "XYZ =8 9 2", "HandleAdLoaded event received"}));
}

TEST_F(AdvertsRun, ALevelPickedBeforeTheInterstitialLoadedStartsAtOnce) {
  const auto lines = Run(
      "wait 1.5s\n"
      "press MenuPanel/Canvas/PbRandom\n"
      "wait 0.3s\n"
      "press MenuPanel/Canvas/CellList/Cell0/Button\n"
      "wait 3s\n");
  const auto adverts = Only(lines, kAdvertLines);
  EXPECT_THAT(adverts, ::testing::Contains("Interstitial is not ready yet"));
  EXPECT_THAT(adverts, ::testing::Not(::testing::Contains("HandleInterstitialOpened event received")));
  EXPECT_THAT(adverts, ::testing::Contains("XYZ =8 9 2")) << "the game started and framed its board";
}

TEST_F(AdvertsRun, SwitchedOffInTheSettingsEveryBannerFailsWithItsMessage) {
  const auto lines = Run("wait 1.5s\n", "[adverts]\nenabled = false\n");
  EXPECT_EQ(Only(lines, kAdvertLines),
            std::vector<std::string>(
                2, "HandleFailedToReceiveAd event received with message: Adverts are switched off in the settings file"));
}

}  // namespace
