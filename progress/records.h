#pragma once
// What the game keeps between runs: best times and completion counts per level
// and mode, the challenge unlock progress and the theme. The record writer runs
// once per finished level; the loaders run when the select screens open.

#include <array>
#include <string>
#include <string_view>

namespace core {
class Log;
class PrefStore;
}  // namespace core

namespace tessera {

inline constexpr std::string_view kUnlockKey = "RunMaxLevelB";
inline constexpr std::string_view kThemeKey = "SelStyle";

// Keys of one level: mode 0 is classic ("…A_n"), any other mode challenge ("…B_n").
std::string RecordTimeKey(int mode, int level);
std::string RecordCountKey(int mode, int level);

// Finishes shorter than this are not records at all.
inline constexpr float kShortestRecord = 2.0f;
inline constexpr int kMaxRecordCount = 999999;

// Stores a finish of level `rel` in mode `ret` after `val` seconds: best time,
// completion count and, in challenge mode, the unlock progress and its mirror
// SelectionStatics::RunMaxSubLevelB. Returns false when the store could not take a
// value at once (it keeps it for later); that is logged once, and play goes on.
bool WriteRecord(core::PrefStore& prefs, core::Log& log, int ret, int rel, float val);

// Lists as large as the select screens keep them; entries past a catalogue stay 0.
using ClassicRecordTimes = std::array<float, 300>;
using ChallengeRecordTimes = std::array<float, 501>;
inline constexpr int kChallengeTimesLoaded = 500;

// The classic select's loader: every best time, negatives read as 0.
void ReadClassicRecords(core::PrefStore& prefs, core::Log& log, ClassicRecordTimes& recordTime);
// The ladder's loader: best times and the unlock progress, which is also
// mirrored raw into SelectionStatics::RunMaxSubLevelB. Returns the progress, never below 0.
int ReadChallengeRecords(core::PrefStore& prefs, core::Log& log, ChallengeRecordTimes& recordTime);

}  // namespace tessera
