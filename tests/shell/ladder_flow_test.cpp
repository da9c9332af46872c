// The challenge ladder as a player reaches it in the real binary: from boot
// through the menu, a locked cell that takes no tap, the open one that starts
// its level, a finish that opens the next level, and the ways back to the menu.
// Buttons are clicked by path and pressed with a finger through the UI.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/binary_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using ::testing::HasSubstr;
using ::testing::Not;

testing_support::Outcome Tessera(const std::string& arguments) {
  return testing_support::RunProgram(TESSERA_BINARY, arguments);
}

class LadderFlow : public testing_support::BinaryTest {
 protected:
  // Runs a script from boot on the shared store; returns the log it wrote.
  std::string RunFromBoot(const std::string& name, const std::string& script) {
    const fs::path runLog = dir / (name + ".log");
    const auto run = Tessera("--headless --seed 1 --prefs " + store.string() + " --script " +
                             Script(name + ".txt", script).string() + " --log " + runLog.string());
    EXPECT_EQ(run.status, 0) << name << ":\n" << run.output;
    return ReadFile(runLog);
  }
};

constexpr const char* kCells = "MenuPanel/Canvas/CellList/";

TEST_F(LadderFlow, FirstLevelOnlyThenAFinishOpensTheSecond) {
  const std::string cells = kCells;
  const std::string fresh = RunFromBoot("fresh",
      "wait 1s\n"
      "click MenuPanel/Canvas/PbChallenge\n"
      "wait 10\n"
      "expect " + cells + "Cell0/Button\n"
      "expect " + cells + "Cell1/LockImage\n"
      "expect " + cells + "Cell19/LockImage\n"
      "click " + cells + "Cell1/Button\n"   // locked: starts nothing
      "press " + cells + "Cell19/Button\n"  // nor does a finger
      "wait 10\n"
      "expect " + cells + "Cell0/Button\n"
      "press " + cells + "Cell0/Button\n"
      "wait 2s\n"
      "expect MenuPanel/Canvas/PbHint\n"  // the game screen
      "quit\n");
  EXPECT_THAT(fresh, HasSubstr("DefMaxLevelB =300\n"));
  // The open cell's tap and the game it starts (advert lines may come between).
  EXPECT_THAT(fresh, ::testing::ContainsRegex("sel locked \\?\\?0 0 0\n(.*\n)*LB = 40\n"));
  EXPECT_THAT(fresh, Not(HasSubstr("sel locked ??1 ")));
  EXPECT_THAT(fresh, Not(HasSubstr("sel locked ??19 ")));

  const auto finish = Tessera("--headless --mode challenge --level 0 --demo --exit-after-finish --seed 3 --prefs " +
                              store.string() + " --log " + (dir / "finish.log").string());
  ASSERT_EQ(finish.status, 0) << finish.output;
  ASSERT_EQ(testing_support::StoredInt(store, "RunMaxLevelB"), 1.0);

  // Page 1 and back, the second cell, home from the game to the ladder, home
  // to the menu, and once more to the ladder and out with Escape.
  const std::string after = RunFromBoot("after",
      "wait 1s\n"
      "press MenuPanel/Canvas/PbChallenge\n"
      "wait 10\n"
      "press MenuPanel/Canvas/PbRight\n"
      "wait 20\n"
      "expect " + cells + "Cell0/LockImage\n"
      "press MenuPanel/Canvas/PbLeft\n"
      "wait 20\n"
      "press " + cells + "Cell1/Button\n"
      "wait 2s\n"
      "click MenuPanel/Canvas/PbHome\n"
      "wait 10\n"
      "expect " + cells + "Cell1/Button\n"
      "press MenuPanel/Canvas/PbHome\n"
      "wait 10\n"
      "expect MenuPanel/Canvas/PbChallenge\n"
      "click MenuPanel/Canvas/PbChallenge\n"
      "wait 10\n"
      "key Escape\n"
      "wait 10\n"
      "expect MenuPanel/Canvas/PbChallenge\n"
      "quit\n");
  EXPECT_THAT(after, HasSubstr("sel locked ??1 1 0\n"));
  EXPECT_THAT(after, HasSubstr("GUI Home 1\n"));
  EXPECT_THAT(after, Not(HasSubstr("sel locked!")));
  std::size_t ladders = 0;
  for (std::size_t at = after.find("DefMaxLevelB =300"); at != std::string::npos; at = after.find("DefMaxLevelB =300", at + 1))
    ++ladders;
  EXPECT_EQ(ladders, 3u) << "menu, game and menu again each led to the ladder";
}

}  // namespace
