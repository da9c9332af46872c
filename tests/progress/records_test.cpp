// Stored records and the theme setting: the record writer's rules, the loaders'
// clamping, and values surviving a reopen of a real store file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "progress/selection_statics.h"
#include "progress/records.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/statics.h"

namespace tessera {
namespace {

// Checks the record writer, the two record loaders and the theme setting by seeding a preference
// store, calling the code and comparing the store, the statics and the captured log. The challenge
// unlock lives in two places, the store under kUnlockKey and the static RunMaxSubLevelB, and the
// tests set and check them separately because they may differ. Statics outlive a test, so the
// fixture resets them before and after it. Most tests use the in-memory store, while the last one
// closes a file store and opens it again.
class RecordsTest : public ::testing::Test {
 protected:
  RecordsTest() {
    core::ResetAllStatics();
    log.StartCapture();
  }
  ~RecordsTest() override { core::ResetAllStatics(); }
  // Matches by prefix, so a caller may leave off the end of a line: "Write b 0 20" also counts
  // "Write b 0 20 0".
  int Lines(std::string_view prefix) const { return log.CountStartingWith(prefix); }

  core::MemoryPrefStore prefs;
  core::Log log;
};

TEST(RecordKeys, PrefixAndPlainDecimalIndex) {
  EXPECT_EQ(RecordTimeKey(0, 0), "RecordTimeA_0");
  EXPECT_EQ(RecordCountKey(0, 249), "RecordCountA_249");
  EXPECT_EQ(RecordTimeKey(1, 12), "RecordTimeB_12");
  EXPECT_EQ(RecordCountKey(7, 3), "RecordCountB_3");  // any mode but 0 is challenge
}

// One row of the table. The stored fields and mirror are the state before the call, val is the
// finish time passed in, and the want fields are the state afterwards.
struct WriteCase {
  const char* name;
  int mode;
  int level;
  float storedTime;
  int storedCount;
  int storedUnlock;
  int mirror;
  float val;
  float wantTime;
  int wantCount;
  int wantUnlock;
  int wantMirror;
  const char* wantLine;  // null: no line
};

class WriteRecordCases : public RecordsTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteRecordCases, StoresWhatTheRulesSay) {
  const WriteCase& c = GetParam();
  // A zero leaves the key out of the store, so those rows also cover a level that has no entry
  // yet.
  if (c.storedTime != 0) prefs.SetFloat(RecordTimeKey(c.mode, c.level), c.storedTime);
  if (c.storedCount != 0) prefs.SetInt(RecordCountKey(c.mode, c.level), c.storedCount);
  if (c.storedUnlock != 0) prefs.SetInt(kUnlockKey, c.storedUnlock);
  // Set in every row, zero included, because the writer compares the level with this static and
  // not with the stored unlock. The last row shows the two apart, with 10 stored and 9 here.
  SelectionStatics::RunMaxSubLevelB = c.mirror;

  // True means that no write had to wait, not that a record was made: the rows with 1.9 seconds
  // store nothing and still expect true.
  EXPECT_TRUE(WriteRecord(prefs, log, c.mode, c.level, c.val));

  EXPECT_FLOAT_EQ(prefs.GetFloat(RecordTimeKey(c.mode, c.level)), c.wantTime);
  EXPECT_EQ(prefs.GetInt(RecordCountKey(c.mode, c.level)), c.wantCount);
  EXPECT_EQ(prefs.GetInt(kUnlockKey), c.wantUnlock);
  EXPECT_EQ(SelectionStatics::RunMaxSubLevelB, c.wantMirror);
  // ElementsAre with one entry demands exactly one line in the log, so an extra line fails the row
  // as well.
  if (c.wantLine) EXPECT_THAT(log.captured(), ::testing::ElementsAre(c.wantLine));
  else EXPECT_THAT(log.captured(), ::testing::IsEmpty());
}

// Rows list mode, level, stored time, count, unlock, mirror and val, then the wanted time, count,
// unlock, mirror and line. In SlowerFinishKeepsBest a 4.0 against a stored 3.0 keeps 3.0, yet the
// count goes from 1 to 2 and the line shows the 4. In AtTheFrontierStoresNextMirrorsIndex level 9
// equals the mirror 9, so 10 is stored while the mirror stays 9; level 4 with the same mirror
// changes neither.
INSTANTIATE_TEST_SUITE_P(
    Records, WriteRecordCases,
    ::testing::Values(
        WriteCase{"ShortClassicFinishIgnored", 0, 0, 0, 0, 0, 0, 1.9f, 0, 0, 0, 0, nullptr},
        WriteCase{"TwoSecondsIsARecord", 0, 0, 0, 0, 0, 0, 2.0f, 2.0f, 1, 0, 0, "Write a 0 2"},
        WriteCase{"SlowerFinishKeepsBest", 0, 3, 3.0f, 1, 0, 0, 4.0f, 3.0f, 2, 0, 0, "Write a 3 4"},
        WriteCase{"FasterFinishIsNewBest", 0, 3, 4.0f, 1, 0, 0, 3.5f, 3.5f, 2, 0, 0, "Write a 3 3.5"},
        WriteCase{"StoredTimeBelowTwoIsNoRecord", 0, 3, 1.5f, 0, 0, 0, 10.0f, 10.0f, 1, 0, 0, "Write a 3 10"},
        WriteCase{"CountStopsAt999999", 0, 1, 5.0f, 999999, 0, 0, 6.0f, 5.0f, 999999, 0, 0, "Write a 1 6"},
        WriteCase{"ShortChallengeFinishUnlocksNothing", 1, 0, 0, 0, 0, 0, 1.9f, 0, 0, 0, 0, nullptr},
        WriteCase{"FirstChallengeFinishOpensTheNext", 1, 0, 0, 0, 0, 0, 12.5f, 12.5f, 1, 1, 0, "Write b 0 12.5 0"},
        WriteCase{"BehindTheFrontierChangesNeither", 1, 4, 0, 0, 9, 9, 30.0f, 30.0f, 1, 9, 9, "Write b 4 30 9"},
        WriteCase{"AtTheFrontierStoresNextMirrorsIndex", 1, 9, 0, 0, 9, 9, 30.0f, 30.0f, 1, 10, 9, "Write b 9 30 9"},
        // The mirror lags one behind the stored value, so a repeat stores 10 again.
        WriteCase{"RepeatAtTheFrontierStoresAgain", 1, 9, 30.0f, 1, 10, 9, 40.0f, 30.0f, 2, 10, 9, "Write b 9 40 9"}),
    [](const auto& param) { return std::string(param.param.name); });

// A store that takes nothing at once: every write waits.
class RefusingStore : public core::MemoryPrefStore {
 public:
  // Returns false without calling the base class, so nothing is kept and the writer sees each
  // write as not yet done.
  bool SetInt(std::string_view, int) override { return false; }
  bool SetFloat(std::string_view, float) override { return false; }
};

TEST_F(RecordsTest, WritesThatMustWaitAreOneClearLine) {
  RefusingStore refusing;
  // Makes level 0 the frontier, so the call has an unlock to write besides the time and the count.
  SelectionStatics::RunMaxSubLevelB = 0;
  EXPECT_FALSE(WriteRecord(refusing, log, 1, 0, 20.0f));
  // Several refused writes still give a single waiting line, and the finish itself is logged as
  // usual.
  EXPECT_EQ(Lines("Record waiting"), 1);
  EXPECT_THAT(log.captured().back(), ::testing::HasSubstr("RunMaxLevelB"));
  EXPECT_EQ(Lines("Write b 0 20"), 1);
}

TEST_F(RecordsTest, ClassicLoaderClampsNegativesAndLogsEveryLevel) {
  prefs.SetFloat("RecordTimeA_0", 3.5f);
  prefs.SetFloat("RecordTimeA_1", -4.0f);
  prefs.SetFloat("RecordTimeA_299", 61.0f);
  prefs.SetFloat("RecordTimeA_300", 9.0f);  // past the list
  ClassicRecordTimes times;
  // Minus one is a value the loader must not leave behind. Level 2 has no stored key, so its 0
  // below proves that missing entries are written too.
  times.fill(-1);
  ReadClassicRecords(prefs, log, times);
  EXPECT_FLOAT_EQ(times[0], 3.5f);
  EXPECT_FLOAT_EQ(times[1], 0.0f);
  EXPECT_FLOAT_EQ(times[2], 0.0f);
  EXPECT_FLOAT_EQ(times[299], 61.0f);
  // One line for each of levels 0 to 299, which also shows that the key for 300 was not read.
  EXPECT_EQ(Lines("ReadRecord  "), 300);
  EXPECT_TRUE(log.captured()[0] == "ReadRecord  0 3.5");
  // The stored -4 is logged as 0, so the clamp comes before the log line.
  EXPECT_TRUE(log.captured()[1] == "ReadRecord  1 0");
}

TEST_F(RecordsTest, ChallengeLoaderKeepsRawMirrorButOpensAtLeastTheFirst) {
  prefs.SetInt(kUnlockKey, -3);
  prefs.SetFloat("RecordTimeB_499", 8.0f);
  prefs.SetFloat("RecordTimeB_500", 8.0f);  // slot exists but is never loaded
  prefs.SetFloat("RecordTimeB_7", -1.0f);
  ChallengeRecordTimes times;
  times.fill(-1);
  // The same stored -3 gives two results: the return value is raised to 0, while the static keeps
  // -3.
  EXPECT_EQ(ReadChallengeRecords(prefs, log, times), 0);
  EXPECT_EQ(SelectionStatics::RunMaxSubLevelB, -3);
  EXPECT_FLOAT_EQ(times[499], 8.0f);
  // Index 500 is inside the array and must be cleared from -1 to 0, although its stored 8.0 is
  // ignored.
  EXPECT_FLOAT_EQ(times[500], 0.0f);
  EXPECT_FLOAT_EQ(times[7], 0.0f);
  EXPECT_THAT(log.captured(), ::testing::ElementsAre("str =RunMaxLevelB"));

  prefs.SetInt(kUnlockKey, 12);
  EXPECT_EQ(ReadChallengeRecords(prefs, log, times), 12);
  EXPECT_EQ(SelectionStatics::RunMaxSubLevelB, 12);
}

TEST_F(RecordsTest, ThemeOutsideRangeReadsAsZeroButStaysStored) {
  struct {
    std::optional<int> stored;
    int want;
  } cases[] = {{std::nullopt, 0}, {3, 3}, {1, 1}, {7, 0}, {4, 0}, {-1, 0}};
  for (const auto& c : cases) {
    // A new store per case keeps an earlier value from leaking into the case that stores nothing.
    core::MemoryPrefStore store;
    if (c.stored) store.SetInt(kThemeKey, *c.stored);
    // No case expects 2, so a read that left the static untouched would fail.
    SelectionStatics::SelStyle = 2;
    SelectionStatics::ReadSetting(store);
    EXPECT_EQ(SelectionStatics::SelStyle, c.want) << "stored " << c.stored.value_or(0);
    // Reading corrects only the static. A stored 7 gives theme 0 but is still 7 in the store.
    EXPECT_EQ(store.GetInt(kThemeKey), c.stored.value_or(0));
  }
}

TEST_F(RecordsTest, ThemeIsSavedOnlyWhenChanged) {
  prefs.SetInt(kThemeKey, 7);
  SelectionStatics::SelStyle = 2;
  // The flag alone decides: 7 stays stored although the static holds 2.
  SelectionStatics::WriteSetting(prefs, false);
  EXPECT_EQ(prefs.GetInt(kThemeKey), 7);
  SelectionStatics::WriteSetting(prefs, true);
  EXPECT_EQ(prefs.GetInt(kThemeKey), 2);
}

TEST_F(RecordsTest, RecordsSurviveReopeningTheStoreFile) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("tessera-records-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const auto file = dir / "prefs.sqlite";
  {
    core::OpenedPrefStore opened = core::OpenPrefStore(file);
    // The inner scope closes the store before the reopen, and this check makes sure a real file is
    // behind it, as the values could not survive otherwise.
    ASSERT_TRUE(opened.store->persistent());
    EXPECT_TRUE(WriteRecord(*opened.store, log, 1, 0, 33.25f));
    EXPECT_TRUE(WriteRecord(*opened.store, log, 0, 5, 20.0f));
  }
  core::OpenedPrefStore reopened = core::OpenPrefStore(file);
  EXPECT_FLOAT_EQ(reopened.store->GetFloat("RecordTimeB_0"), 33.25f);
  EXPECT_EQ(reopened.store->GetInt("RecordCountB_0"), 1);
  EXPECT_EQ(reopened.store->GetInt("RunMaxLevelB"), 1);
  EXPECT_FLOAT_EQ(reopened.store->GetFloat("RecordTimeA_5"), 20.0f);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tessera
