/*
 * Stores finished levels in the preference store and reads the times back for the select screens,
 * with both sides building their keys through the same functions. A finish updates the best time
 * and the count, and in challenge mode the unlock progress first. That progress is judged against
 * the static RunMaxSubLevelB, which ReadChallengeRecords fills from the store, and not against the
 * stored value itself.
 */
#include "progress/records.h"

#include <algorithm>

#include "progress/selection_statics.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace tessera {

// Mode 0 and level 12 give "RecordTimeA_12". Saved records are found by this exact text, so
// changing a prefix would lose them.
std::string RecordTimeKey(int mode, int level) {
  return (mode == 0 ? "RecordTimeA_" : "RecordTimeB_") + std::to_string(level);
}

std::string RecordCountKey(int mode, int level) {
  return (mode == 0 ? "RecordCountA_" : "RecordCountB_") + std::to_string(level);
}

namespace {

// Remembers the first value the store could not take at once, so a finish
// costs one log line at most.
struct WriteOutcome {
  std::string waitingKey;
  void Note(bool stored, std::string_view key) {
    if (!stored && waitingKey.empty()) waitingKey = key;
  }
};

// A stored time below kShortestRecord gives way to any new one. From 0, a finish of 95 is kept, a
// later 100 is ignored and 90 replaces it.
void KeepBestTime(core::PrefStore& prefs, const std::string& key, float val, WriteOutcome& outcome) {
  const float best = prefs.GetFloat(key);
  if (best < kShortestRecord || val < best) outcome.Note(prefs.SetFloat(key, val), key);
}

// The count stops at kMaxRecordCount: 999998 becomes 999999, and after that nothing is written.
void CountFinish(core::PrefStore& prefs, const std::string& key, WriteOutcome& outcome) {
  const int count = prefs.GetInt(key);
  if (count <= kMaxRecordCount - 1) outcome.Note(prefs.SetInt(key, count + 1), key);
}

// A stored time of 0 or less counts as no record.
float ReadBestTime(core::PrefStore& prefs, int mode, int n) {
  return std::max(prefs.GetFloat(RecordTimeKey(mode, n)), 0.0f);
}

}  // namespace

bool WriteRecord(core::PrefStore& prefs, core::Log& log, int ret, int rel, float val) {
  // Too short a finish also returns true, since no value is left waiting for the store.
  if (val < kShortestRecord) return true;
  WriteOutcome outcome;
  const bool challenge = ret != 0;
  // A replay of an earlier level leaves the progress alone: with 4 in the static, finishing level
  // 3 changes nothing here, while finishing level 4 stores 5.
  if (challenge && rel >= SelectionStatics::RunMaxSubLevelB) {
    outcome.Note(prefs.SetInt(kUnlockKey, rel + 1), kUnlockKey);
    SelectionStatics::RunMaxSubLevelB = rel;
  }
  KeepBestTime(prefs, RecordTimeKey(ret, rel), val, outcome);
  CountFinish(prefs, RecordCountKey(ret, rel), outcome);
  if (challenge)
    log.Write("Write b " + std::to_string(rel) + " " + core::FormatFloat(val) + " " +
              std::to_string(SelectionStatics::RunMaxSubLevelB));
  else
    log.Write("Write a " + std::to_string(rel) + " " + core::FormatFloat(val));
  // Checked only after every write has been tried, so one value that has to wait does not hold
  // back the others.
  if (!outcome.waitingKey.empty()) {
    log.Write("Record waiting: the preference store could not take " + outcome.waitingKey +
              " at once; it is kept and written as soon as the store allows");
    return false;
  }
  return true;
}

void ReadClassicRecords(core::PrefStore& prefs, core::Log& log, ClassicRecordTimes& recordTime) {
  for (int n = 0; n < static_cast<int>(recordTime.size()); ++n) {
    const float time = ReadBestTime(prefs, 0, n);
    recordTime[static_cast<std::size_t>(n)] = time;
    log.Write("ReadRecord  " + std::to_string(n) + " " + core::FormatFloat(time));
  }
}

int ReadChallengeRecords(core::PrefStore& prefs, core::Log& log, ChallengeRecordTimes& recordTime) {
  log.Write("str =" + std::string(kUnlockKey));
  int runMaxLevel = prefs.GetInt(kUnlockKey);
  SelectionStatics::RunMaxSubLevelB = runMaxLevel;
  // The loop fills 500 of the 501 entries; clearing first keeps an old value out of the last one.
  recordTime.fill(0.0f);
  for (int n = 0; n < kChallengeTimesLoaded; ++n) {
    recordTime[static_cast<std::size_t>(n)] = ReadBestTime(prefs, 1, n);
  }
  if (runMaxLevel < 0) runMaxLevel = 0;
  return runMaxLevel;
}

}  // namespace tessera
