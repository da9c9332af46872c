// A level in play survives the process being killed: the real binary is
// killed with SIGKILL after taking pairs, and the next start goes on with the
// same board, counts and time played, by --continue or the menu's Continue.
// A kept game that no longer fits the catalogue is dropped with one line.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "platform/core/log.h"
#include "progress/saved_game.h"
#include "tests/support/binary_run.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::StoredText;
using tessera::SavedGame;

constexpr const char* kLevel = "--headless --seed 11 --mode classic --level 0";

class ResumeRun : public testing_support::BinaryTest {
 protected:
  std::optional<SavedGame> Saved() const {
    const std::optional<std::string> text = StoredText(store, "SavedGame");
    std::string error;
    return text && !text->empty() ? tessera::DecodeSavedGame(*text, error) : std::nullopt;
  }

  // Script lines that take `pairs` pairs one after another, each found in the
  // trace of a run that took the ones before (same seed, same deal).
  std::string PairTaps(int pairs) const {
    std::string taps;
    for (int k = 0; k < pairs; ++k) {
      const auto script = Script("find.txt", "wait 3s\n" + taps + "wait 20\nquit\n");
      const auto trace = dir / "trace.txt";
      std::filesystem::remove(trace);
      const auto run = RunProgram(TESSERA_BINARY, std::string(kLevel) + " --trace-play --prefs " + (dir / "scratch.sqlite").string() +
                                                      " --log " + trace.string() + " --script " + script.string());
      EXPECT_EQ(run.status, 0) << run.output;
      std::istringstream lines(ReadFile(trace));
      std::string line, last;
      while (std::getline(lines, line))
        if (line.starts_with("trace pair ")) last = line;
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      EXPECT_EQ(std::sscanf(last.c_str(), "trace pair %d %d %d %d", &x1, &y1, &x2, &y2), 4) << last;
      // The trace counts from the top left, scripts from the bottom left of 1280x720.
      taps += "tap " + std::to_string(x1) + " " + std::to_string(720 - y1) + "\nwait 10\ntap " + std::to_string(x2) +
              " " + std::to_string(720 - y2) + "\nwait 90\n";
    }
    return taps;
  }

  // "<prefix><number> ..." in the log: the number.
  static std::optional<float> NumberAfter(const std::string& log, const std::string& prefix) {
    const auto at = log.find(prefix);
    if (at == std::string::npos) return std::nullopt;
    return std::stof(log.substr(at + prefix.size()));
  }
};

TEST_F(ResumeRun, AKilledGameGoesOnWithTheSameBoardCountsAndTime) {
  const std::string script =
      Script("play.txt", "wait 3s\n" + PairTaps(3) + "click MenuPanel/Canvas/PbHint\nwait 300s\nquit\n").string();
  const std::string command = std::string("exec ") + TESSERA_BINARY + " " + kLevel + " --prefs " + store.string() +
                              " --log " + log.string() + " --script " + script;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Killed once the third pair and the hint are kept, while the clock runs on.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  bool kept = false;
  while (!kept && std::chrono::steady_clock::now() < deadline) {
    const std::optional<SavedGame> game = Saved();
    kept = game && game->tiles.size() == 58 && game->hints == 4;
    if (!kept) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(kept) << ReadFile(log);
  ASSERT_TRUE(WIFSIGNALED(status)) << "killed, not ended";

  const std::optional<SavedGame> killed = Saved();
  ASSERT_TRUE(killed);
  EXPECT_EQ(killed->tiles.size(), 58u);
  EXPECT_EQ(killed->undo.size(), 3u);
  EXPECT_GT(killed->timePlayed, 3.0f);

  const auto resumeLog = dir / "resume.txt";
  const auto resume = RunProgram(TESSERA_BINARY, "--headless --continue --prefs " + store.string() + " --log " +
                                                     resumeLog.string() + " --script " +
                                                     Script("resume.txt", "wait 3s\nquit\n").string());
  ASSERT_EQ(resume.status, 0) << resume.output;
  const std::string resumed = ReadFile(resumeLog);
  const auto played = NumberAfter(resumed, "Continue classic level 0: 58 tiles, ");
  ASSERT_TRUE(played) << resumed;
  const auto shown = NumberAfter(resumed, "Clock continues from ");
  ASSERT_TRUE(shown) << resumed;
  EXPECT_NE(resumed.find(" pairs, " + core::FormatFloat(killed->timePlayed) + " s played"), std::string::npos) << resumed;
  EXPECT_NEAR(*shown, killed->timePlayed, 1.0f / 60 + 1e-3f) << "the clock goes on within a frame of where it was";

  // What the continued run keeps is the board it was given.
  const std::optional<SavedGame> after = Saved();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->tiles, killed->tiles) << "every tile in its cell with its face";
  EXPECT_EQ(after->startDeal, killed->startDeal);
  EXPECT_EQ(after->undo, killed->undo);
  EXPECT_EQ(after->hints, 4);
  EXPECT_EQ(after->reshuffles, killed->reshuffles);
  EXPECT_GE(after->timePlayed, killed->timePlayed);

  // The menu offers it too.
  const auto menuLog = dir / "menu.txt";
  const auto menu = RunProgram(
      TESSERA_BINARY, "--headless --prefs " + store.string() + " --log " + menuLog.string() + " --script " +
                          Script("menu.txt", "waitfor MenuPanel/Canvas/PbContinue 3s\nclick MenuPanel/Canvas/PbContinue\n"
                                             "wait 3s\nquit\n")
                              .string());
  ASSERT_EQ(menu.status, 0) << menu.output;
  EXPECT_NE(ReadFile(menuLog).find("Continue classic level 0: 58 tiles"), std::string::npos) << ReadFile(menuLog);
}

TEST_F(ResumeRun, AKeptGameThatNoLongerFitsIsDroppedWithOneLine) {
  ASSERT_EQ(RunProgram(TESSERA_BINARY, "--headless --frames 1 --prefs " + store.string()).status, 0);
  SavedGame game;
  game.level = 0;
  game.startDeal = {{1, 2, 0, 1, 5}, {2, 2, 0, 2, 5}};
  game.tiles = game.startDeal;
  // Two tiles kept for a level of 64: a catalogue that changed under it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO text_prefs VALUES ('SavedGame', ?1)", -1, &insert, nullptr), SQLITE_OK);
  const std::string text = tessera::EncodeSavedGame(game);
  sqlite3_bind_text(insert, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
  sqlite3_finalize(insert);
  sqlite3_close(db);

  const auto run = RunProgram(TESSERA_BINARY, "--headless --continue --frames 5 --prefs " + store.string() + " --log " +
                                                  log.string());
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string lines = Log();
  EXPECT_NE(lines.find("Saved game dropped: it does not fit classic level 0: classic level 0 has 64 tiles, the saved deal 2\n"),
            std::string::npos)
      << lines;
  std::size_t drops = 0;
  for (std::size_t at = lines.find("Saved game dropped"); at != std::string::npos; at = lines.find("Saved game dropped", at + 1))
    ++drops;
  EXPECT_EQ(drops, 1u);
  EXPECT_NE(lines.find("No saved game to continue; starting as usual"), std::string::npos);
  EXPECT_EQ(StoredText(store, "SavedGame"), "");
}

}  // namespace
