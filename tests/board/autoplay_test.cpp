// The headless autoplayer: its command-line request and its report. The run over
// every level is the CTest group board_autoplay_* (label slow).

#include <gtest/gtest.h>

#include <sstream>

#include "board/autoplay.h"
#include "board/make_cube.h"

namespace tessera::board_test {
namespace {

// Checks which requests ParseAutoplayRange accepts and what they turn into. Both ends of a range
// are included, so 249-249 is a single level.
TEST(AutoplaySpec, ModesAndRanges) {
  struct Case {
    const char* request;
    bool ok, challenge;
    int from, to;
  };
  // A bare mode means all its levels, so "classic:0-250" is one past the end. In refused rows the
  // last three values are placeholders that the loop does not compare.
  const Case cases[] = {
      {"classic", true, false, 0, 249},     {"challenge", true, true, 0, 299},
      {"challenge:3-7", true, true, 3, 7},   {"classic:249-249", true, false, 249, 249},
      {"", false, false, 0, 0},              {"arcade", false, false, 0, 0},
      {"classic:", false, false, 0, 0},      {"classic:5", false, false, 0, 0},
      {"classic:7-3", false, false, 0, 0},   {"classic:0-250", false, false, 0, 0},
      {"challenge:-1-3", false, false, 0, 0}, {"classic:a-b", false, false, 0, 0},
      {"classic:1-2x", false, false, 0, 0},  {"Classic", false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    std::string error;
    const auto range = ParseAutoplayRange(c.request, error);
    // Must be an ASSERT: going on after a mismatch could dereference an empty range.
    ASSERT_EQ(range.has_value(), c.ok);
    if (!c.ok) {
      EXPECT_NE(error.find("board autoplay"), std::string::npos);
      continue;
    }
    EXPECT_EQ(range->challenge, c.challenge);
    EXPECT_EQ(range->from, c.from);
    EXPECT_EQ(range->to, c.to);
  }
}

// Plays challenge levels 0 to 2 and takes the report apart, one line of four words for each level.
TEST(Autoplay, PlaysLevelsToTheEndAndReportsEachLine) {
  std::ostringstream out, err;
  EXPECT_EQ(RunBoardAutoplay("challenge:0-2", 7, out, err), 0);
  std::istringstream lines(out.str());
  std::string text;
  int index = 0;
  while (std::getline(lines, text)) {
    std::istringstream words(text);
    std::string mode, result, rest;
    // A line cut short leaves -1 in the numbers it lacks, which the checks below reject.
    int level = -1;
    long frames = -1;
    words >> mode >> level >> result >> frames;
    EXPECT_EQ(mode, "challenge") << text;
    // Checks the order and counts the lines at once; the count is compared with 3 after the loop.
    EXPECT_EQ(level, index++) << text;
    EXPECT_EQ(result, "finished") << text;
    EXPECT_GT(frames, 40) << text;
    EXPECT_FALSE(words >> rest) << text;
  }
  EXPECT_EQ(index, 3);
  // The run leaves no board state behind.
  EXPECT_FALSE(MakeCube::FinalFlag);
}

TEST(Autoplay, SameSeedSameGame) {
  const AutoplayOutcome a = AutoplayLevel(false, 17, 3), b = AutoplayLevel(false, 17, 3);
  // Without this, two runs that both gave up at the same frame would pass as equal.
  EXPECT_TRUE(a.finished);
  EXPECT_EQ(a.frames, b.frames);
}

// A reversed range is refused before any level is played, so the report stays empty and only the
// error stream has text.
TEST(Autoplay, BadSpecIsExitStatusTwo) {
  std::ostringstream out, err;
  EXPECT_EQ(RunBoardAutoplay("classic:9-1", 1, out, err), 2);
  EXPECT_TRUE(out.str().empty());
  EXPECT_NE(err.str().find("classic"), std::string::npos);
}

}  // namespace
}  // namespace tessera::board_test
