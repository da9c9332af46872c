// The tessera binary started straight in a level: the demo plays it through
// taps, the record lands in the store file, bad options are refused, and a
// damaged or unusable store never stops the finish.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/binary_run.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Outcome;
using testing_support::ReadFile;

Outcome Tessera(const std::string& arguments) { return testing_support::RunProgram(TESSERA_BINARY, arguments); }
// Stored numbers come back as doubles, hence the comparisons with 1.0; an empty optional means
// there is no value to read, which the classic test relies on for RunMaxLevelB.
std::optional<double> Int(const fs::path& file, const char* key) { return testing_support::StoredInt(file, key); }
std::optional<double> Float(const fs::path& file, const char* key) { return testing_support::StoredFloat(file, key); }

// The finishing time the game logged for its record.
std::optional<float> LoggedTime(const std::string& log, const std::string& prefix) {
  // The prefix goes into the pattern unescaped, so it must hold no regex characters. The first
  // match counts: "Write a 0 12.5" gives 12.5.
  std::smatch m;
  if (!std::regex_search(log, m, std::regex(prefix + R"(([0-9.]+))"))) return std::nullopt;
  return std::stof(m[1]);
}

// Plays level 0 of a mode to its end. `dir`, `store` and `log` come from the base class; Play
// points `log` at a file named after the seed, so a test must read it before playing again with
// another seed. The store stays the same between plays unless the test changes it.
class DirectStart : public testing_support::BinaryTest {
 protected:
  Outcome Play(const std::string& mode, int seed, const std::string& extra = "") {
    log = dir / ("log-" + std::to_string(seed) + ".txt");
    return Tessera("--headless --mode " + mode + " --level 0 --demo --exit-after-finish --seed " +
                   std::to_string(seed) + " --prefs " + store.string() + " --log " + log.string() + " " + extra);
  }
};

TEST_F(DirectStart, ClassicDemoStoresTheRecordAndASecondRunKeepsTheBest) {
  const Outcome first = Play("classic", 1);
  ASSERT_EQ(first.status, 0) << first.output;
  const auto firstTime = LoggedTime(ReadFile(log), "Write a 0 ");
  ASSERT_TRUE(firstTime);
  EXPECT_GT(*Float(store, "RecordTimeA_0"), 2.0);
  // The store gives a double and the log is parsed to a float, so both are compared as floats,
  // with a few units of rounding allowed.
  EXPECT_FLOAT_EQ(static_cast<float>(*Float(store, "RecordTimeA_0")), *firstTime);
  EXPECT_EQ(Int(store, "RecordCountA_0"), 1.0);

  const Outcome second = Play("classic", 2);
  ASSERT_EQ(second.status, 0) << second.output;
  const auto secondTime = LoggedTime(ReadFile(log), "Write a 0 ");
  ASSERT_TRUE(secondTime);
  EXPECT_EQ(Int(store, "RecordCountA_0"), 2.0);
  // The count grows with each finish while the time keeps the minimum: 12.5 followed by 14 leaves
  // 12.5 with a count of 2.
  EXPECT_FLOAT_EQ(static_cast<float>(*Float(store, "RecordTimeA_0")), std::min(*firstTime, *secondTime));
  EXPECT_FALSE(Int(store, "RunMaxLevelB")) << "classic unlocks nothing";
}

// The same seeded game stores the same time however long the program has run.
TEST_F(DirectStart, SameDemoStoresTheSameTimeAtALongUptime) {
  std::vector<double> stored;
  for (const char* uptime : {"0", "500000"}) {
    // Each uptime gets its own store. In a shared one the second run would keep the better of the
    // two times and could hide a difference.
    store = dir / (std::string("uptime-") + uptime + ".sqlite");
    const Outcome run = Play("classic", 3, std::string("--uptime ") + uptime);
    ASSERT_EQ(run.status, 0) << run.output;
    const auto time = Float(store, "RecordTimeA_0");
    ASSERT_TRUE(time) << uptime;
    stored.push_back(*time);
  }
  EXPECT_GT(stored[0], 2.0);
  // Exact equality is meant. Near 500000 neighbouring floats are 0.03125 apart, so a time taken as
  // the difference of two such float clock readings could come out different from the run at 0.
  EXPECT_EQ(stored[0], stored[1]);
}

TEST_F(DirectStart, ChallengeDemoAlsoOpensTheNextLevel) {
  const Outcome first = Play("challenge", 3);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_GT(*Float(store, "RecordTimeB_0"), 2.0);
  EXPECT_EQ(Int(store, "RecordCountB_0"), 1.0);
  EXPECT_EQ(Int(store, "RunMaxLevelB"), 1.0);
  // A later level entered directly must not lower the progress already kept.
  const Outcome again = Tessera("--headless --mode challenge --level 0 --demo --exit-after-finish --seed 4 --prefs " +
                            store.string() + " --log " + (dir / "again.txt").string());
  ASSERT_EQ(again.status, 0) << again.output;
  // Finishing level 0 again leaves the progress at 1, where a plain increment would give 2. The
  // count of 2 below shows that this finish did reach the store.
  EXPECT_EQ(Int(store, "RunMaxLevelB"), 1.0);
  EXPECT_EQ(Int(store, "RecordCountB_0"), 2.0);
}

TEST_F(DirectStart, ADamagedStoreIsMovedAsideAndTheFinishStillLands) {
  { std::ofstream(store) << "this is not a database, but somebody's data"; }
  const Outcome run = Play("classic", 5);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = ReadFile(log);
  EXPECT_THAT(text, ::testing::HasSubstr("moved it aside"));
  // A count of 1 shows that a new store took the place of the damaged file and received this
  // finish.
  EXPECT_EQ(Int(store, "RecordCountA_0"), 1.0);
  int asideFiles = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) {
      ++asideFiles;
      // The old bytes must survive unchanged under the new name, so whatever the file held can
      // still be recovered by hand.
      EXPECT_EQ(ReadFile(entry.path()), "this is not a database, but somebody's data");
    }
  EXPECT_EQ(asideFiles, 1);
}

TEST_F(DirectStart, AnUnusableStoreLocationStillFinishesWithOneWarning) {
  fs::create_directories(store);  // a folder where the file should be
  const Outcome run = Play("classic", 6);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = ReadFile(log);
  EXPECT_THAT(text, ::testing::HasSubstr("Write a 0 "));
  const std::regex warning("records will not be kept");
  // The distance between the two iterators is the number of matches. It must be exactly 1: the
  // player is told, but not again at each write that fails.
  EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), warning), std::sregex_iterator()), 1);
}

TEST_F(DirectStart, HomeFromAGameOpensTheLevelChoiceScreen) {
  const fs::path script = dir / "home.txt";
  // PbHome is on the game screen and PbExit on the select, so finding PbExit at the end shows that
  // the scene has changed.
  std::ofstream(script) << "wait 60\nclick MenuPanel/Canvas/PbHome\nwait 30\nexpect MenuPanel/Canvas/PbExit\n";
  const Outcome run = Tessera("--headless --mode classic --level 3 --prefs " + store.string() + " --script " +
                          script.string() + " --log " + (dir / "log.txt").string());
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string text = ReadFile(dir / "log.txt");
  EXPECT_THAT(text, ::testing::HasSubstr("GUI Home 0"));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("Scene not found")));
}

TEST_F(DirectStart, TheClassicSelectOpensOnThePageAskedFor) {
  const fs::path script = dir / "select.txt";
  // Pages hold nine cells and both numbers start at 0, so cell 6 of page 27 is 27 * 9 + 6 = 249,
  // the last classic level.
  std::ofstream(script) << "wait 0.5s\npress MenuPanel/Canvas/CellList/Cell6/Button\nwait 1s\nexpect MenuPanel/Canvas/PbHome\n";
  const Outcome run = Tessera("--headless --mode select --page 27 --preview-levels 0,249 --prefs " + store.string() +
                              " --script " + script.string() + " --log " + (dir / "log.txt").string());
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string text = ReadFile(dir / "log.txt");
  // Level 249 of page 27 (advert lines may come between).
  EXPECT_THAT(text, ::testing::ContainsRegex("OnButtonCells6\n(.*\n)*LA = 260"));
}

// The upper limit depends on the mode: 250 is refused for classic, 300 for challenge. The last
// case also fixes which complaint wins: --continue with --demo reports the missing --mode.
TEST(DirectStartOptions, BadValuesAreRefusedWithStatusTwo) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--mode arcade", "--mode takes classic, challenge or select"},
      {"--mode classic --level 250", "0 to 249"},
      {"--mode challenge --level 300", "0 to 299"},
      {"--mode classic --level -1", "0 to 249"},
      {"--mode classic --level two", "--level"},
      {"--mode classic --theme 4", "--theme"},
      {"--level 3", "--level needs --mode"},
      {"--demo", "--demo needs --mode"},
      {"--exit-after-finish", "--exit-after-finish needs --mode"},
      {"--continue --mode classic", "--continue goes into the saved game; it takes no --mode"},
      {"--continue --level 2", "--continue goes into the saved game; it takes no --level"},
      {"--continue --theme 1", "it takes no --theme"},
      {"--continue --demo", "--demo needs --mode"},
  };
  for (const auto& c : cases) {
    // Headless, so that an option accepted by mistake does not open a window on the test machine.
    const Outcome run = Tessera(std::string("--headless ") + c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_THAT(run.output, ::testing::HasSubstr(c.message)) << c.arguments;
  }
}

}  // namespace
