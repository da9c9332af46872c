// Undo, redo and restart in the real game scene, driven by scripts: keys and
// button clicks as a player gives them, taps at the points of the traced pair.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "board/make_cube.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "platform/core/script.h"
#include "platform/core/ui.h"
#include "play/demo_player.h"
#include "play/play_script.h"
#include "play/play_trace.h"
#include "progress/saved_game.h"
#include "progress/scene_names.h"
#include "progress/selection_statics.h"
#include "shell/scenes/scene_list.h"
#include "tests/support/headless.h"

namespace {

using tessera::MakeCube;
using tessera::PlayScript;
using tessera::SelectionStatics;

struct Game {
  Game() {
    shell::RegisterAllScenes(h.engine());
    h.log().StartCapture();
    tessera::StartPlayTrace(h.engine());
  }
  void Start(int level) {
    SelectionStatics::SelThemes = 0;
    SelectionStatics::SelLevelA = level;
    h.engine().StartFirstScene(tessera::scenes::kClassicGame);
    h.Step();
    Find();
    Settle();
  }
  void Find() {
    screen = h.engine().Find("PlayScript")->GetComponent<PlayScript>();
    board = h.engine().Find("Scripts")->GetComponent<MakeCube>();
  }
  // Until the clock runs and nothing moves.
  void Settle() {
    ASSERT_TRUE(h.StepUntil([&] { return screen->RunStep == 1007 && !board->TilesMoving() && board->MoveTime <= 0; }, 900));
    h.Step(2);  // the trace looks at a board at rest in its next frame
  }
  void Run(const std::string& text) {
    const core::ScriptParseResult parsed = core::ParseScript(text, "session");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    core::ScriptPlayer player(parsed.steps);
    while (player.BeforeFrame(h.engine())) h.Step();
    EXPECT_THAT(player.problems(), ::testing::IsEmpty());
  }
  // Taps both tiles of the pair the trace names last, as a script would.
  void TakeTracedPair() {
    const auto& lines = h.log().captured();
    const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return l.starts_with("trace pair "); });
    ASSERT_NE(last, lines.rend());
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(std::sscanf(last->c_str(), "trace pair %f %f %f %f", &x1, &y1, &x2, &y2), 4);
    const float height = h.backend().ScreenSize().y;
    char text[160];
    std::snprintf(text, sizeof text, "tap %.0f %.0f\nwait 10\ntap %.0f %.0f\nwait 90\n", x1, height - y1, x2, height - y2);
    const int before = PlayScript::CardAmount;
    Run(text);
    ASSERT_EQ(PlayScript::CardAmount, before - 2);
    Settle();
  }
  std::vector<tessera::SavedTile> Tiles() const {
    tessera::SavedGame game;
    board->CaptureGame(game);
    return game.tiles;
  }
  // The play time the clock should show: engine time since it started.
  double clockStart() { return h.engine().timeAsDouble() - screen->CurrentRunTime; }

  testing_support::Headless h;
  PlayScript* screen = nullptr;
  MakeCube* board = nullptr;
};

// Three pairs taken, two undone (a key and the button), one redone (the other
// key), then a pause of five seconds: the board, its counts and the clock are
// those of two pairs taken and no pause.
TEST(HistoryRun, ThreePairsTwoUndoneOneRedoneLeaveTheBoardOfTwo) {
  Game game;
  game.Start(0);
  const double clockStart = game.clockStart();
  // Frames stepped, as the player's wall clock sees them, and the clock then.
  const long startFrame = game.h.engine().frameCount();
  const float startClock = game.screen->CurrentRunTime;
  game.TakeTracedPair();
  game.TakeTracedPair();
  const std::vector<tessera::SavedTile> afterTwo = game.Tiles();
  const int pairsAfterTwo = PlayScript::enPairAmounmt;
  game.TakeTracedPair();
  ASSERT_EQ(PlayScript::CardAmount, 58);

  game.Run("key Ctrl+Z\nwait 60\nclick MenuPanel/Canvas/PbUndo\nwait 60\n");
  EXPECT_EQ(PlayScript::CardAmount, 62);
  EXPECT_EQ(game.h.LogCount("GUI OnButtonUndo"), 2);
  game.Run("key Ctrl+Y\nwait 90\n");
  game.Settle();
  // Five seconds of pause are no time played.
  const double beforePause = game.clockStart();
  game.Run("key P\nwait 5s\nkey Space\nwait 30\n");
  ASSERT_EQ(game.h.LogCount("Paused ("), 1) << "the pause took";
  ASSERT_EQ(game.h.LogCount("Resumed"), 1);

  EXPECT_EQ(PlayScript::CardAmount, 60);
  EXPECT_EQ(game.Tiles(), afterTwo);
  EXPECT_EQ(PlayScript::enPairAmounmt, pairsAfterTwo);
  EXPECT_EQ(game.h.engine().Find("MenuPanel/Canvas/TilesText")->GetComponent<core::UiText>()->text,
            "60(" + std::to_string(pairsAfterTwo) + ")");
  EXPECT_NEAR(beforePause, clockStart, 1.0 / 60 + 1e-4) << "undo and redo leave the clock running";
  EXPECT_NEAR(game.clockStart(), beforePause, 1.0 / 60 + 1e-4) << "the held scene's clock stood still";
  const double stepped = static_cast<double>(game.h.engine().frameCount() - startFrame) * game.h.dt();
  EXPECT_NEAR(game.screen->CurrentRunTime - startClock, stepped - 5.0, 2.0 / 60 + 1e-4)
      << "the time played is the time stepped less the pause";
  EXPECT_TRUE(game.h.LogHas("trace tiles 60"));
}

// The undo and redo buttons look spent while there is nothing for them.
TEST(HistoryRun, CtrlShiftZRedoesAndPlainLettersDoNothing) {
  Game game;
  auto lit = [&](const char* button) {
    return game.h.engine().Find(std::string("MenuPanel/Canvas/") + button)->GetComponent<core::UiImage>()->color.w == 1.0f;
  };
  game.Start(0);
  EXPECT_FALSE(lit("PbUndo"));
  EXPECT_FALSE(lit("PbRedo"));
  game.TakeTracedPair();
  EXPECT_TRUE(lit("PbUndo"));
  game.Run("key Z\nkey Y\nwait 30\n");
  EXPECT_EQ(PlayScript::CardAmount, 62) << "Z and Y without Ctrl are not undo or redo";
  game.Run("key Ctrl+Z\nwait 60\n");
  EXPECT_EQ(PlayScript::CardAmount, 64);
  EXPECT_FALSE(lit("PbUndo"));
  EXPECT_TRUE(lit("PbRedo"));
  game.Run("key Ctrl+Shift+Z\nwait 90\n");
  EXPECT_EQ(PlayScript::CardAmount, 62);
  EXPECT_FALSE(lit("PbRedo"));
}

// After a reshuffle the history is gone: undo says so for a moment.
TEST(HistoryRun, UndoAfterAReshuffleSaysItStopsThere) {
  Game game;
  game.Start(0);
  game.TakeTracedPair();
  game.Run("click MenuPanel/Canvas/PbReshuffle\nwait 120\n");
  game.Settle();
  const std::vector<tessera::SavedTile> dealt = game.Tiles();
  core::GameObject* note = game.h.engine().Find("MenuPanel/Canvas/NoteUndoStops");
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->activeSelf());
  game.Run("key Ctrl+Z\nwait 2\n");
  EXPECT_TRUE(note->activeSelf());
  EXPECT_EQ(game.Tiles(), dealt);
  game.Run("wait 2s\n");
  EXPECT_FALSE(note->activeSelf()) << "briefly";
}

// Restart: the deal the level began with, the clock at zero, a fresh allowance.
TEST(HistoryRun, RestartPlaysTheSameDealFromZero) {
  Game game;
  game.Start(3);
  const std::vector<tessera::SavedTile> firstDeal = game.Tiles();
  game.TakeTracedPair();
  game.Run("click MenuPanel/Canvas/PbHint\nwait 3s\n");
  ASSERT_EQ(PlayScript::HintCount, 4);
  game.TakeTracedPair();
  ASSERT_GT(game.screen->CurrentRunTime, 4.0f);

  game.Run("key Ctrl+R\nwait 2\n");
  game.Find();
  EXPECT_EQ(game.screen->CurrentRunTime, 0.0f);
  game.Settle();
  EXPECT_EQ(game.Tiles(), firstDeal);
  EXPECT_EQ(PlayScript::CardAmount, static_cast<int>(firstDeal.size()));
  EXPECT_EQ(PlayScript::HintCount, 5);
  EXPECT_LT(game.screen->CurrentRunTime, 0.5f) << "the clock starts again from zero";
  EXPECT_EQ(game.board->Undo(), MakeCube::HistoryAnswer::Nothing) << "a fresh history";
  // The same deal again from the button.
  game.TakeTracedPair();
  game.Run("click MenuPanel/Canvas/PbRestart\nwait 2\n");
  game.Find();
  game.Settle();
  EXPECT_EQ(game.Tiles(), firstDeal);
}

// Spent allowance: the button looks it, yet a press still reaches its handler.
TEST(HistoryRun, SpentHintAndReshuffleButtonsLookDimmed) {
  for (const int level : {0, 10}) {
    SCOPED_TRACE(level);
    Game game;
    game.Start(level);
    for (const char* path : {"MenuPanel/Canvas/PbHint", "MenuPanel/Canvas/PbReshuffle"}) {
      core::GameObject* button = game.h.engine().Find(path);
      ASSERT_NE(button, nullptr);
      const float alpha = button->GetComponent<core::UiImage>()->color.w;
      EXPECT_EQ(alpha < 1.0f, level == 10) << path;
      EXPECT_TRUE(button->GetComponent<core::UiButton>()->interactable) << path;
    }
  }
}

// The final panel names the level and the best time, and says when it is a new one.
TEST(HistoryRun, TheFinalPanelShowsLevelBestTimeAndNewBest) {
  for (const float stored : {0.0f, 2.5f}) {
    SCOPED_TRACE(stored);
    Game game;
    game.h.engine().prefs().SetFloat("RecordTimeA_0", stored);
    tessera::StartDemoPlayer(game.h.engine());
    game.Start(0);
    ASSERT_TRUE(game.h.StepUntil([&] { return game.screen->RunStep == 10002; }, 60 * 600));
    auto text = [&](const char* path) { return game.h.engine().Find(path)->GetComponent<core::UiText>()->text; };
    EXPECT_EQ(text("FinalPanel/Canvas/FinalLevelText"), "1");
    const bool newBest = stored == 0.0f;
    EXPECT_EQ(text("FinalPanel/Canvas/FinalBestText"), newBest ? text("FinalPanel/Canvas/FinalTimeText") : "00:02");
    EXPECT_EQ(game.h.engine().Find("FinalPanel/Canvas/FinalNewBest")->activeSelf(), newBest);
  }
}

// Leaving keeps the game with the clock of its last frame; a level finished
// with an undo on the way is recorded as any other, and no longer kept.
TEST(HistoryRun, LeavingKeepsTheClockAndAFinishClearsTheGame) {
  Game game;
  game.Start(0);
  game.TakeTracedPair();
  game.Run("wait 3s\n");
  const float played = game.screen->CurrentRunTime;
  game.Run("click MenuPanel/Canvas/PbHome\nwait 2\n");
  core::Log& log = game.h.log();
  const std::optional<tessera::SavedGame> kept = tessera::LoadSavedGame(game.h.engine().prefs(), log);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->tiles.size(), 62u);
  EXPECT_NEAR(kept->timePlayed, played, 1.0f / 60 + 1e-4f);

  Game again;
  again.h.engine().prefs().SetText(tessera::kSavedGameKey, tessera::EncodeSavedGame(*kept));
  SelectionStatics::ContinueSavedGame = true;
  again.Start(0);
  ASSERT_EQ(PlayScript::CardAmount, 62);
  again.Run("key Ctrl+Z\nwait 60\n");
  ASSERT_EQ(PlayScript::CardAmount, 64);
  tessera::StartDemoPlayer(again.h.engine());
  ASSERT_TRUE(again.h.StepUntil([&] { return again.screen->RunStep == 10002; }, 60 * 600));
  EXPECT_GT(again.h.engine().prefs().GetFloat("RecordTimeA_0"), played) << "the time goes on from the kept one";
  EXPECT_EQ(again.h.engine().prefs().GetInt("RecordCountA_0"), 1);
  EXPECT_EQ(again.h.engine().prefs().GetText(tessera::kSavedGameKey, tessera::kMaxSavedGameBytes), "");
}

// A challenge level kept in the store: the menu offers it and opens it as the
// ladder would, the unlock progress loaded first; one that no longer fits is
// not offered, and dropped with one line.
TEST(HistoryRun, TheMenuContinuesAChallengeLevelAndDropsAMisfit) {
  std::string kept;
  {
    Game game;
    SelectionStatics::SelThemes = 1;
    SelectionStatics::SelLevelB = 3;
    game.h.engine().StartFirstScene(tessera::scenes::kChallengeGame);
    game.h.Step();
    game.Find();
    game.Settle();
    kept = *game.h.engine().prefs().GetText(tessera::kSavedGameKey, tessera::kMaxSavedGameBytes);
  }
  ASSERT_NE(kept, "");
  for (const bool fits : {true, false}) {
    SCOPED_TRACE(fits);
    Game game;
    core::PrefStore& prefs = game.h.engine().prefs();
    prefs.SetInt("RunMaxLevelB", 6);
    std::string text = kept;
    if (!fits) text.replace(text.find("level 3"), 7, "level 299");
    prefs.SetText(tessera::kSavedGameKey, text);
    game.h.engine().StartFirstScene(tessera::scenes::kMenu);
    game.h.Step(2);
    core::GameObject* button = game.h.engine().Find("MenuPanel/Canvas/PbContinue");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->activeSelf(), fits);
    EXPECT_EQ(game.h.LogCount("Saved game dropped: it does not fit challenge level 299"), fits ? 0 : 1);
    if (!fits) {
      EXPECT_EQ(prefs.GetText(tessera::kSavedGameKey, tessera::kMaxSavedGameBytes), "");
      continue;
    }
    game.Run("wait 0.6s\nclick MenuPanel/Canvas/PbContinue\nwait 2\n");
    EXPECT_EQ(game.h.engine().sceneName(), tessera::scenes::kChallengeGame);
    EXPECT_EQ(SelectionStatics::SelLevelB, 3);
    EXPECT_EQ(SelectionStatics::RunMaxSubLevelB, 6) << "the unlock progress, as the ladder loads it";
    EXPECT_EQ(game.h.LogCount("Continue challenge level 3: "), 1);
  }
}

// A board left without a pair is re-dealt by itself, and the screen says so.
TEST(HistoryRun, AnAutomaticReDealIsAnnounced) {
  Game game;
  game.Start(0);
  // One tile of each face: no pair anywhere.
  tessera::SavedGame lone;
  game.board->CaptureGame(lone);
  std::vector<tessera::SavedTile> tiles;
  for (const tessera::SavedTile& t : lone.startDeal)
    if (std::none_of(tiles.begin(), tiles.end(), [&](const tessera::SavedTile& u) { return u.face == t.face; }))
      tiles.push_back(t);
  lone.tiles = tiles;
  lone.undo.clear();
  core::GameObject* note = game.h.engine().Find("MenuPanel/Canvas/NoteShuffling");
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->activeSelf());
  game.board->RestoreGame(lone);
  game.Run("wait 0.2s\n");
  EXPECT_EQ(game.board->automaticReshuffles(), 1);
  EXPECT_TRUE(note->activeSelf());
  EXPECT_EQ(note->GetComponentInChildren<core::UiText>()->text, "No pairs left — shuffling");
}

}  // namespace
