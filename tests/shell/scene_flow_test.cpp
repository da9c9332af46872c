// The scene chain through the real binary: every button and key that loads a
// scene, once clicked through its handler and once pressed by a finger routed
// through the UI. The sanitizer build runs the same scripts, so a load that
// frees an object whose handler is still running is a failure here.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/binary_run.h"

namespace {

using testing_support::Outcome;

class SceneFlow : public testing_support::BinaryTest {
 protected:
  Outcome Run(const std::string& script, const std::string& extra = "") {
    return testing_support::RunProgram(TESSERA_BINARY, "--headless --seed 1 --prefs " + store.string() + " --log " +
                                                           log.string() + " --script " +
                                                           Script("flow.txt", script).string() + " " + extra);
  }
};

// Replaces every "VERB" with the step under test.
std::string With(std::string script, const std::string& verb) {
  for (auto at = script.find("VERB"); at != std::string::npos; at = script.find("VERB", at + verb.size()))
    script.replace(at, 4, verb);
  return script;
}

const char* const kVerbs[] = {"click", "press"};

int LinesStartingWith(const std::string& text, const std::string& prefix) {
  int count = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    if (text.compare(at, prefix.size(), prefix) == 0) ++count;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return count;
}

TEST_F(SceneFlow, MenuAndLevelChoiceScreensLeadWhereTheyShould) {
  const std::string script = R"(
waitfor MenuScript 2s
VERB MenuPanel/Canvas/PbRandom
waitfor MenuPanel/Canvas/PbExit 2s
wait 0.6s
VERB MenuPanel/Canvas/PbExit
waitfor MenuScript 2s
VERB MenuPanel/Canvas/PbChallenge
waitfor MenuPanel/Canvas/PbHome 2s
wait 0.6s
VERB MenuPanel/Canvas/PbHome
waitfor MenuScript 2s
VERB MenuPanel/Canvas/PbRandom
waitfor MenuPanel/Canvas/PbExit 2s
key Escape
waitfor MenuScript 2s
VERB MenuPanel/Canvas/PbChallenge
waitfor MenuPanel/Canvas/PbHome 2s
wait 0.6s
key Escape
waitfor MenuScript 2s
wait 2
)";
  for (const char* verb : kVerbs) {
    const Outcome run = Run(With(script, verb));
    EXPECT_EQ(run.status, 0) << verb << "\n" << run.output << Log();
    EXPECT_THAT(Log(), ::testing::Not(::testing::HasSubstr("Scene not found"))) << verb;
  }
}

TEST_F(SceneFlow, FinishedGamesLeaveByNextAndHome) {
  // The demo taps the next-level button itself a second after the panel
  // shows; the script gets there first.
  const std::string script = R"(
waitfor FinalPanel/Canvas/PbNext 60s
wait 0.4s
VERB FinalPanel/Canvas/PbNext
wait 2
expect PlayScript
waitfor FinalPanel/Canvas/PbHome 90s
wait 0.4s
VERB FinalPanel/Canvas/PbHome
waitfor MenuPanel/Canvas/PbEXIT 2s
wait 0.6s
VERB MenuPanel/Canvas/PbEXIT
waitfor MenuScript 2s
wait 2
)";
  for (const char* mode : {"classic", "challenge"}) {
    const std::string exitButton = std::string(mode) == "classic" ? "PbExit" : "PbHome";
    std::string modeScript = script;
    for (auto at = modeScript.find("PbEXIT"); at != std::string::npos; at = modeScript.find("PbEXIT"))
      modeScript.replace(at, 6, exitButton);
    for (const char* verb : kVerbs) {
      const Outcome run = Run(With(modeScript, verb), std::string("--mode ") + mode + " --level 0 --demo");
      EXPECT_EQ(run.status, 0) << mode << " " << verb << "\n" << run.output << Log();
      EXPECT_THAT(Log(), ::testing::HasSubstr("Next")) << mode << " " << verb;
    }
  }
}

TEST_F(SceneFlow, GameHomeDuringPlayReachesTheLevelChoiceScreen) {
  const std::string script = R"(
waitfor MenuPanel/Canvas/PbHome 2s
wait 0.8s
VERB MenuPanel/Canvas/PbHome
waitfor MenuPanel/Canvas/PbExit 2s
wait 2
)";
  for (const char* verb : kVerbs) {
    const Outcome run = Run(With(script, verb), "--mode classic --level 3");
    EXPECT_EQ(run.status, 0) << verb << "\n" << run.output << Log();
    EXPECT_THAT(Log(), ::testing::HasSubstr("GUI Home 0")) << verb;
  }
}

// While paused, a press on a covered button only ends the pause; the next one
// is the button's.
TEST_F(SceneFlow, APauseInTheGameEndsWithAPressAndTheGameGoesOn) {
  const std::string script = R"(
waitfor MenuPanel/Canvas/PbPause 2s
wait 2.5s
VERB MenuPanel/Canvas/PbPause
wait 2
expect PausePanel/Canvas/Title
wait 300
press MenuPanel/Canvas/PbHome
wait 2
expect PlayScript
key P
wait 2
expect PausePanel/Canvas/Title
key Space
wait 0.8s
VERB MenuPanel/Canvas/PbHome
waitfor MenuPanel/Canvas/PbExit 2s
wait 2
)";
  for (const char* verb : kVerbs) {
    std::filesystem::remove(log);  // one log per run
    const Outcome run = Run(With(script, verb), "--mode classic --level 3");
    EXPECT_EQ(run.status, 0) << verb << "\n" << run.output << Log();
    EXPECT_EQ(LinesStartingWith(Log(), "Paused ("), 2) << verb;
    EXPECT_EQ(LinesStartingWith(Log(), "Resumed"), 2) << verb;
    EXPECT_EQ(LinesStartingWith(Log(), "GUI Home 0"), 1) << verb;
  }
}

// The screens by keys alone: the first key shows the ring on the button in
// the middle, the arrows move it, Enter presses; Escape keeps its meaning.
TEST_F(SceneFlow, KeysAloneLeadThroughTheScreens) {
  const Outcome run = Run(R"(
waitfor MenuScript 2s
wait 0.6s
key Return
wait 1
key Down
wait 1
key Return
waitfor MenuPanel/Canvas/PbHome 2s
wait 0.6s
key Escape
waitfor MenuScript 2s
wait 0.6s
key Up
wait 1
key Up
wait 1
key Return
waitfor MenuPanel/Canvas/PbExit 2s
wait 0.6s
key Down
wait 1
key Down
wait 1
key Down
wait 1
key Down
wait 1
key Left
wait 1
key Return
waitfor MenuScript 2s
wait 2
)");
  EXPECT_EQ(run.status, 0) << run.output << Log();
  EXPECT_THAT(Log(), ::testing::Not(::testing::HasSubstr("Scene not found")));
}

TEST_F(SceneFlow, ThemeChosenInTheMenuIsStoredWhenAModeOpens) {
  const Outcome run = Run(R"(
wait 1s
click MenuPanel/Canvas/StylePanel/PbStyleFruit
wait 0.3s
click MenuPanel/Canvas/PbChallenge
wait 1s
)");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(testing_support::StoredInt(store, "SelStyle"), 1.0);
}

// The dimming of blocked tiles, switched off by the menu's switch and on
// again by the key during a game, is stored each time.
TEST_F(SceneFlow, TheDimSwitchAndItsKeyAreStored) {
  Outcome run = Run(R"(
wait 1s
click MenuPanel/Canvas/PbDim
wait 0.3s
)");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(testing_support::StoredInt(store, "DimBlockedOff"), 1.0);
  run = Run(R"(
wait 1s
key D
wait 0.3s
)", "--mode classic --level 0");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(testing_support::StoredInt(store, "DimBlockedOff"), 0.0);
}

TEST_F(SceneFlow, OpenHelpSwallowsTheModeButtons) {
  const Outcome run = Run(R"(
wait 1s
click MenuPanel/Canvas/PbHelp
wait 0.6s
expect MenuPanel/Canvas/HelpDialog
click MenuPanel/Canvas/PbChallenge
wait 0.3s
expect MenuPanel/Canvas/HelpDialog
expect MenuScript
)");
  EXPECT_EQ(run.status, 0) << run.output << Log();
}

// Restart opens the game again; home keeps it, and the menu's Continue goes back in.
TEST_F(SceneFlow, RestartAndContinueReopenTheGame) {
  const std::string script = R"(
waitfor MenuPanel/Canvas/PbRestart 2s
wait 2.5s
VERB MenuPanel/Canvas/PbRestart
wait 2
expect PlayScript
waitfor MenuPanel/Canvas/PbHome 2s
wait 2.5s
VERB MenuPanel/Canvas/PbHome
waitfor MenuPanel/Canvas/PbExit 2s
wait 0.6s
VERB MenuPanel/Canvas/PbExit
waitfor MenuPanel/Canvas/PbContinue 2s
VERB MenuPanel/Canvas/PbContinue
wait 2
expect PlayScript
)";
  for (const char* verb : kVerbs) {
    std::filesystem::remove(log);
    std::filesystem::remove(store);
    const Outcome run = Run(With(script, verb), "--mode classic --level 3");
    EXPECT_EQ(run.status, 0) << verb << "\n" << run.output << Log();
    EXPECT_THAT(Log(), ::testing::HasSubstr("GUI OnButtonRestart")) << verb;
    EXPECT_THAT(Log(), ::testing::HasSubstr("Continue classic level 3: 72 tiles")) << verb;
  }
}

}  // namespace
