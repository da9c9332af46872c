// Crash durability of the records: children play finishes through the real
// record writer on a real SQLite file and are killed with SIGKILL at moments
// drawn from a logged seed. After every kill the file must pass its integrity
// check and hold every finish whose write had returned; the one finish that
// may have been under way when the kill came may have landed in part.
//
//   crash_durability --dir DIR [--finishes N] [--seed S]
//
// Children report each returned finish through a pipe. The kill lands after a
// drawn number of reports and a drawn delay of up to two finishes, so it falls
// anywhere in opening, writing and committing, however fast the disk is.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>

#include "progress/selection_statics.h"
#include "progress/records.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Finish number i: a few levels of both modes again and again, so that best
// times, counts and the unlock progress all change along the way.
struct Finish {
  int mode;
  int level;
  float seconds;
};
Finish FinishNumber(long i) {
  return {static_cast<int>((i / 12) % 2), static_cast<int>(i % 12), 2.0f + static_cast<float>((i * 7919) % 5000) / 100.0f};
}

// What the store holds: stored values by (table, key).
using Stored = std::map<std::pair<std::string, std::string>, double>;

// The record writer's effect on `state`, as it would run in a child whose
// unlock mirror holds `mirror`.
void Apply(Stored& state, const Finish& f, int& mirror) {
  if (f.seconds < tessera::kShortestRecord) return;
  if (f.mode != 0 && f.level >= mirror) {
    state[{"int_prefs", std::string(tessera::kUnlockKey)}] = f.level + 1;
    mirror = f.level;
  }
  const std::pair<std::string, std::string> timeKey{"float_prefs", tessera::RecordTimeKey(f.mode, f.level)};
  const double best = state.count(timeKey) ? state[timeKey] : 0.0;
  if (best < tessera::kShortestRecord || f.seconds < best) state[timeKey] = f.seconds;
  const std::pair<std::string, std::string> countKey{"int_prefs", tessera::RecordCountKey(f.mode, f.level)};
  const double count = state.count(countKey) ? state[countKey] : 0.0;
  if (count <= tessera::kMaxRecordCount - 1) state[countKey] = count + 1;
}

[[noreturn]] void RunChild(const fs::path& store, long first, long count, int reportFd) {
  core::Log log;
  core::OpenedPrefStore opened = core::OpenPrefStore(store);
  if (!opened.store->persistent()) _exit(3);
  // As the ladder does before any challenge finish of a run.
  tessera::ChallengeRecordTimes times;
  tessera::ReadChallengeRecords(*opened.store, log, times);
  for (long i = first; i < first + count; ++i) {
    const Finish f = FinishNumber(i);
    const bool stored = tessera::WriteRecord(*opened.store, log, f.mode, f.level, f.seconds);
    // Nothing else holds the file: every write must have reached it.
    if (!stored) _exit(4);
    const std::int64_t report = i;
    if (write(reportFd, &report, sizeof report) != sizeof report) _exit(5);
  }
  _exit(0);
}

// Reads the whole store with SQLite itself; nothing when it fails its check.
std::optional<Stored> ReadStore(const fs::path& path, std::string& problem) {
  // Killed before it made the file: nothing stored yet.
  if (!fs::exists(path)) return Stored{};
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    problem = "cannot open the store: " + std::string(sqlite3_errmsg(db));
    sqlite3_close(db);
    return std::nullopt;
  }
  std::optional<Stored> stored = Stored{};
  std::string integrity;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    integrity = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  if (integrity != "ok") {
    problem = "integrity_check: " + (integrity.empty() ? std::string(sqlite3_errmsg(db)) : integrity);
    stored.reset();
  }
  for (const char* table : {"int_prefs", "float_prefs"}) {
    if (!stored) break;
    const std::string sql = std::string("SELECT key, value FROM ") + table;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      // A store whose first child died before making its tables is empty.
      sqlite3_finalize(s);
      continue;
    }
    while (sqlite3_step(s) == SQLITE_ROW)
      (*stored)[{table, reinterpret_cast<const char*>(sqlite3_column_text(s, 0))}] = sqlite3_column_double(s, 1);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return stored;
}

struct Options {
  fs::path dir;
  long finishes = 1000;
  std::uint64_t seed = 0;
  bool seedGiven = false;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    char* end = nullptr;
    if (name == "--dir") o.dir = argv[i + 1];
    else if (name == "--finishes") o.finishes = std::strtol(argv[i + 1], &end, 10);
    else if (name == "--seed") o.seed = std::strtoull(argv[i + 1], &end, 10), o.seedGiven = true;
    else return false;
    if (end && *end != '\0') return false;
  }
  return argc % 2 == 1 && !o.dir.empty() && o.finishes > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArgs(argc, argv, options)) {
    std::fprintf(stderr, "usage: crash_durability --dir DIR [--finishes N] [--seed S]\n");
    return 2;
  }
  if (!options.seedGiven) options.seed = std::random_device{}();
  std::printf("crash durability: seed %llu (repeat with --seed %llu)\n", static_cast<unsigned long long>(options.seed),
              static_cast<unsigned long long>(options.seed));
  std::fflush(stdout);

  fs::remove_all(options.dir);
  fs::create_directories(options.dir);
  const fs::path store = options.dir / "prefs.sqlite";
  core::Random draw(options.seed);

  Stored expected;   // every returned finish applied
  int mirror = 0;    // the unlock mirror a new child loads
  long returned = 0, kills = 0, lost = 0;
  double finishMicros = 5000;  // running mean of one finish
  const auto started = Clock::now();

  while (returned < options.finishes) {
    int fds[2];
    if (pipe(fds) != 0) return 1;
    const long quota = options.finishes - returned;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
      close(fds[0]);
      RunChild(store, returned, quota, fds[1]);
    }
    close(fds[1]);

    // The moment: after `reports` returned finishes, then up to two finishes more.
    const int reports = draw.Range(0, 16);
    const auto delay = std::chrono::microseconds(draw.Range(0, static_cast<int>(2 * finishMicros) + 1));
    long got = 0;
    std::int64_t report = 0;
    auto last = Clock::now();
    bool exited = false;
    while (got < reports) {
      const ssize_t n = read(fds[0], &report, sizeof report);
      if (n != sizeof report) {
        exited = true;
        break;
      }
      const auto now = Clock::now();
      finishMicros = 0.9 * finishMicros + 0.1 * std::chrono::duration<double, std::micro>(now - last).count();
      last = now;
      Apply(expected, FinishNumber(returned + got), mirror);
      ++got;
    }
    if (!exited) {
      std::this_thread::sleep_for(delay);
      kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      std::fprintf(stderr, "crash durability: a child failed on its own (status %d)\n", status);
      return 1;
    }
    kills += killed ? 1 : 0;
    // Reports written before the kill are still in the pipe.
    while (read(fds[0], &report, sizeof report) == sizeof report) {
      Apply(expected, FinishNumber(returned + got), mirror);
      ++got;
    }
    close(fds[0]);
    returned += got;

    std::string problem;
    const std::optional<Stored> actual = ReadStore(store, problem);
    if (!actual) {
      std::fprintf(stderr, "crash durability: after kill %ld: %s\n", kills, problem.c_str());
      return 1;
    }
    // The finish under way at the kill may have landed, wholly or in part.
    Stored withInFlight = expected;
    int inFlightMirror = mirror;
    if (returned < options.finishes) Apply(withInFlight, FinishNumber(returned), inFlightMirror);
    for (const auto& [key, value] : withInFlight) {
      const auto it = actual->find(key);
      const std::optional<double> have = it == actual->end() ? std::nullopt : std::optional<double>(it->second);
      const auto before = expected.find(key);
      const bool asExpected = before != expected.end() ? have == before->second : !have.has_value();
      if (asExpected || have == value) continue;
      ++lost;
      std::fprintf(stderr, "crash durability: after kill %ld, %s %s holds %s, wanted %g\n", kills, key.first.c_str(),
                   key.second.c_str(), have ? std::to_string(*have).c_str() : "nothing",
                   before != expected.end() ? before->second : value);
    }
    for (const auto& [key, value] : *actual)
      if (!withInFlight.count(key) && key.second != "SelStyle") {
        ++lost;
        std::fprintf(stderr, "crash durability: %s %s holds %g, which no finish wrote\n", key.first.c_str(),
                     key.second.c_str(), value);
      }
    // Go on from what is there: the in-flight finish counts if it landed.
    expected.clear();
    for (const auto& [key, value] : *actual) expected[key] = value;
    const auto unlock = expected.find({"int_prefs", std::string(tessera::kUnlockKey)});
    mirror = unlock == expected.end() ? 0 : static_cast<int>(unlock->second);
    if (lost > 0) break;
  }

  for (const auto& entry : fs::directory_iterator(options.dir))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
      std::fprintf(stderr, "crash durability: the store was found damaged and moved aside: %s\n",
                   entry.path().c_str());
      ++lost;
    }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf("crash durability: %ld finishes, %ld kills, %ld records lost (%.1f s, seed %llu)\n", returned, kills,
              lost, seconds, static_cast<unsigned long long>(options.seed));
  return lost == 0 ? 0 : 1;
}
