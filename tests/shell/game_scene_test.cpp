// The game scene as built for the binary: every path the screens look up, the
// buttons' wiring, a layout that fits tall and wide screens, and a scripted
// session whose taps go through a camera that was turned, panned and zoomed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "board/make_cube.h"
#include "progress/selection_statics.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/script.h"
#include "platform/core/ui.h"
#include "play/camera_proc.h"
#include "play/demo_player.h"
#include "play/finish_effect.h"
#include "play/play_script.h"
#include "play/play_trace.h"
#include "shell/direct_start.h"
#include "progress/scene_names.h"
#include "shell/scenes/scene_list.h"
#include "tests/support/headless.h"

namespace {

using tessera::MakeCube;
using tessera::SelectionStatics;
using tessera::PlayScript;

// Headless engine with the shell's scenes registered, plus handles to the level loaded in it. Load
// comes first: screen and board are null until then, and they point at objects of that one scene,
// so a test that goes on to another level looks them up again. The chosen level, the tile count
// and the busy time are statics, shared by all fixtures in the process rather than held here.
struct GameScene {
  explicit GameScene(core::vec2 size = {1280, 720}) : h(size) {
    shell::RegisterAllScenes(h.engine());
  }
  // Mode 0 opens the classic scene at SelLevelA; any other mode opens the challenge scene at
  // SelLevelB. The selection is written before the scene starts, and the handles are taken after
  // one stepped frame.
  void Load(int mode, int level) {
    SelectionStatics::SelThemes = mode;
    (mode ? SelectionStatics::SelLevelB : SelectionStatics::SelLevelA) = level;
    h.engine().StartFirstScene(mode ? tessera::scenes::kChallengeGame : tessera::scenes::kClassicGame);
    h.Step();
    screen = h.engine().Find("PlayScript")->GetComponent<PlayScript>();
    board = h.engine().Find("Scripts")->GetComponent<MakeCube>();
  }
  // Steps until the screen reaches step 1007 and both the board's and the shared countdown have
  // run out, giving up after 600. The ASSERT leaves only this helper: a calling test carries on
  // after a timeout, with the failure recorded.
  void PlayUntilReady() {
    ASSERT_TRUE(h.StepUntil([&] { return screen->RunStep == 1007 && board->MoveTime <= 0 && MakeCube::BusyTime <= 0; }, 600));
  }
  testing_support::Headless h;
  PlayScript* screen = nullptr;
  MakeCube* board = nullptr;
};

TEST(GameScene, HoldsEveryPathAndWiresTheButtons) {
  GameScene scene;
  scene.Load(0, 0);
  core::Engine& e = scene.h.engine();
  // EXPECT rather than ASSERT, so one run lists all the missing paths, each named by the streamed
  // text.
  for (const char* path : {"Scripts", "Main Camera", "MjMast", "MenuPanel/Canvas", "MenuPanel/Canvas/TopImage",
                           "MenuPanel/Canvas/LevelText", "MenuPanel/Canvas/TilesText", "MenuPanel/Canvas/TimeText",
                           "MenuPanel/Canvas/PbHint/Text", "MenuPanel/Canvas/PbReshuffle/Text", "FinalPanel",
                           "FinalPanel/Canvas/FinalTimeText", "SpecialEffects"})
    EXPECT_NE(e.Find(path), nullptr) << path;
  EXPECT_NE(e.Find("Scripts")->GetComponent<tessera::FinalProc>(), nullptr);
  auto* rig = e.Find("Main Camera")->GetComponent<tessera::CameraProc>();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->target, e.Find("MjMast"));
  EXPECT_EQ(scene.screen->_camPlayer, e.Find("Main Camera")->GetComponent<core::Camera>());
  EXPECT_NE(tessera::SpecialEffectsScript::Instance, nullptr);

  // Full paths matter here: both canvases have a PbHome, and each must be wired on its own.
  const struct {
    const char* path;
    const char* method;
  } buttons[] = {{"MenuPanel/Canvas/PbHint", "OnButtonHint"},
                 {"MenuPanel/Canvas/PbReshuffle", "OnButtonReshuffle"},
                 {"MenuPanel/Canvas/PbHome", "OnButtonHome"},
                 {"MenuPanel/Canvas/PbUndo", "OnButtonUndo"},
                 {"MenuPanel/Canvas/PbRedo", "OnButtonRedo"},
                 {"MenuPanel/Canvas/PbRestart", "OnButtonRestart"},
                 {"FinalPanel/Canvas/PbNext", "OnButtonPlay"},
                 {"FinalPanel/Canvas/PbHome", "OnButtonHome"}};
  // The lookups are ASSERTs because the next line dereferences them; a wrong method or target is
  // only an EXPECT, so the remaining buttons are still checked.
  for (const auto& b : buttons) {
    core::GameObject* o = e.Find(b.path);
    ASSERT_NE(o, nullptr) << b.path;
    auto* button = o->GetComponent<core::UiButton>();
    ASSERT_NE(button, nullptr) << b.path;
    EXPECT_EQ(button->onClick.method, b.method) << b.path;
    EXPECT_EQ(button->onClick.target, &scene.screen->gameObject()) << b.path;
  }
  // The panel starts hidden, yet its buttons were found above: Find must reach objects under an
  // inactive parent.
  EXPECT_FALSE(e.Find("FinalPanel")->activeSelf());
  // Sound and pause are handled by objects other than the play screen's, so they don't fit the
  // table, which expects one common target.
  auto* sound = e.Find("MenuPanel/Canvas/PbSound")->GetComponent<core::UiButton>();
  EXPECT_EQ(sound->onClick.target, e.Find("ScreenKeys"));
  EXPECT_EQ(sound->onClick.method, "OnButtonSound");
  auto* pause = e.Find("MenuPanel/Canvas/PbPause")->GetComponent<core::UiButton>();
  EXPECT_EQ(pause->onClick.target, e.Find("Pause"));
  EXPECT_EQ(pause->onClick.method, "OnButtonPause");
}

TEST(GameScene, WidgetsStayOnScreenAndApartOnPhonesAndDesktops) {
  // The screen size is fixed when the fixture is built, so each size gets a fresh engine and
  // scene.
  for (const core::vec2 size : {core::vec2{1080, 2340}, core::vec2{1280, 720}, core::vec2{1920, 1080}, core::vec2{720, 1280}}) {
    GameScene scene(size);
    scene.Load(0, 0);
    scene.h.Step(2);
    core::Engine& e = scene.h.engine();
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    std::vector<core::vec4> rects;
    for (const char* path : {"MenuPanel/Canvas/TopImage", "MenuPanel/Canvas/PbHint", "MenuPanel/Canvas/PbReshuffle",
                             "MenuPanel/Canvas/PbHome", "MenuPanel/Canvas/PbSound", "MenuPanel/Canvas/PbPause"}) {
      // x and y are the rectangle's corner, z its width and w its height. The half pixel allowed
      // below absorbs rounding: on a 1280 wide screen a right edge of 1280.5 still passes.
      const core::vec4 r = e.Find(path)->GetComponent<core::UiRect>()->ScreenRect();
      EXPECT_GE(r.x, 0) << path;
      EXPECT_GE(r.y, 0) << path;
      EXPECT_LE(r.x + r.z, size.x + 0.5f) << path;
      EXPECT_LE(r.y + r.w, size.y + 0.5f) << path;
      EXPECT_GT(r.z, 40) << path;
      rects.push_back(r);
    }
    // Starting j after i compares each pair once: six widgets make 15 comparisons. The indices in
    // a failure message follow the order of the path list above.
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const core::vec4 a = rects[i], b = rects[j];
        // Two rectangles are apart when a gap separates them on at least one axis. Touching edges
        // count as apart: one spanning 0 to 100 and the next starting at 100 pass.
        const bool apart = a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y;
        EXPECT_TRUE(apart) << i << " overlaps " << j;
      }
  }
}

// Screen points of two free tiles with one face, through the current camera.
std::optional<std::pair<core::vec2, core::vec2>> TapsForAPair(core::Engine& e, const MakeCube& board) {
  const auto* camera = e.Find("Main Camera")->GetComponent<core::Camera>();
  struct Tap {
    int face;
    core::vec2 point;
  };
  std::vector<Tap> taps;
  for (int z = 0; z < MakeCube::kGridZ; ++z)
    for (int y = 1; y < MakeCube::kGridY; ++y)
      for (int x = 1; x < MakeCube::kGridX; ++x) {
        const int number = board.childCubeObjIdx(x, y, z);
        // A number below 1 marks an empty cell; others index childCubeObj, so this check has to
        // come before that access.
        if (number < 1 || !board.CheckOneCanbeSelect(x, y, z, 0)) continue;
        const core::GameObject* tile = board.childCubeObj[static_cast<std::size_t>(number)];
        // A free tile without a tap point is passed over, so both tiles of a returned pair can be
        // tapped from the present view.
        if (auto point = tessera::TapPointFor(e, *camera, *tile)) {
          // taps holds no face twice, because the second sighting returns at once. With faces 7,
          // 3, 7 the third tile matches the first, and those two points are returned.
          for (const Tap& t : taps)
            if (t.face == board.childCubeObjType(x, y, z)) return std::make_pair(t.point, *point);
          taps.push_back({board.childCubeObjType(x, y, z), *point});
        }
      }
  return std::nullopt;
}

// Plays a script to its end, giving the player its turn before each frame so that its input is
// there when the frame runs. Steps that could not be carried out collect in problems() and fail
// the test here.
void RunScript(testing_support::Headless& h, const std::string& text) {
  const core::ScriptParseResult parsed = core::ParseScript(text, "session");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  core::ScriptPlayer player(parsed.steps);
  while (player.BeforeFrame(h.engine())) h.Step();
  EXPECT_THAT(player.problems(), ::testing::IsEmpty());
}

TEST(GameScene, TapsAfterTurningPanningAndZoomingStillRemovePairs) {
  GameScene scene;
  scene.Load(0, 5);
  scene.PlayUntilReady();
  core::Transform& camera = scene.h.engine().Find("Main Camera")->transform();
  // Copies taken before the gestures; camera itself is a reference and will show the moved
  // transform.
  const core::vec3 framedAt = camera.position();
  const core::vec3 framedAngles = camera.eulerAngles();

  RunScript(scene.h,
             "drag 340 360 940 330 20\n"   // turn
             "wait 10\n"
             "pan 500 300 560 340 15\n"    // two fingers together
             "wait 10\n"
             "pinch 640 360 200 140 10\n"  // pull back
             "key PageDown\n"
             "wait 30\n");
  // Proves the gestures took effect. Without this the taps below might only be testing the opening
  // view.
  EXPECT_GT(glm::distance(camera.position(), framedAt), 0.2f);
  EXPECT_GT(glm::distance(camera.eulerAngles(), framedAngles), 2.0f);

  for (int pair = 0; pair < 3; ++pair) {
    const int before = PlayScript::CardAmount;
    // Searched anew each round, since removing a pair changes which tiles are free.
    const auto taps = TapsForAPair(scene.h.engine(), *scene.board);
    ASSERT_TRUE(taps) << "a pair in view";
    char text[128];
    std::snprintf(text, sizeof text, "tap %.2f %.2f\nwait 10\ntap %.2f %.2f\nwait 90\n", taps->first.x, taps->first.y,
                  taps->second.x, taps->second.y);
    RunScript(scene.h, text);
    EXPECT_EQ(PlayScript::CardAmount, before - 2) << "pair " << pair;
    ASSERT_TRUE(scene.h.StepUntil([&] { return scene.board->MoveTime <= 0 && MakeCube::BusyTime <= 0; }, 600));
  }
}

// The trace speaks in window pixels, top left origin: taps at its points,
// turned back to the engine's bottom left origin, take the pair it names.
TEST(GameScene, TheTracedPairIsTakenByTapsAtItsPoints) {
  GameScene scene;
  // Capture and trace both start before the level loads, so the opening count of 64 tiles is in
  // the log.
  scene.h.log().StartCapture();
  tessera::StartPlayTrace(scene.h.engine());
  scene.Load(0, 0);
  scene.PlayUntilReady();
  RunScript(scene.h, "drag 340 360 700 300 20\nwait 60\n");  // the points follow the camera
  const auto& lines = scene.h.log().captured();
  // Searches from the end, because the earlier pair lines hold points from before the camera
  // turned.
  const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return l.starts_with("trace pair "); });
  ASSERT_NE(last, lines.rend());
  EXPECT_GE(scene.h.LogCount("trace pair "), 2) << "a new line once the camera turned";
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_EQ(std::sscanf(last->c_str(), "trace pair %f %f %f %f", &x1, &y1, &x2, &y2), 4) << *last;
  EXPECT_TRUE(scene.h.LogHas("trace tiles 64"));

  // Flips y between the two origins: on a 720 high screen a traced y of 200 is tapped at 520.
  const float height = scene.h.backend().ScreenSize().y;
  char text[128];
  std::snprintf(text, sizeof text, "tap %.0f %.0f\nwait 10\ntap %.0f %.0f\nwait 90\n", x1, height - y1, x2, height - y2);
  RunScript(scene.h, text);
  EXPECT_EQ(PlayScript::CardAmount, 62);
  EXPECT_TRUE(scene.h.LogHas("trace tiles 62"));
}

TEST(GameScene, TheDemoGoesOnToTheNextLevelThroughTheFinalPanel) {
  GameScene scene;
  tessera::StartDemoPlayer(scene.h.engine());
  scene.Load(1, 0);
  // Allows 7200 frames, two minutes at 60 a second, for the demo to clear the level and move on.
  ASSERT_TRUE(scene.h.StepUntil([] { return SelectionStatics::SelLevelB == 1; }, 60 * 120));
  EXPECT_TRUE(scene.h.LogHas("Next"));
  scene.h.Step();
  EXPECT_TRUE(scene.h.LogHas("Write b 0 " + core::FormatFloat(scene.h.engine().prefs().GetFloat("RecordTimeB_0")) + " 0"));
  EXPECT_EQ(scene.h.engine().prefs().GetInt("RunMaxLevelB"), 1);
  // Looked up again because scene.screen belongs to the level that was left.
  auto* next = scene.h.engine().Find("PlayScript")->GetComponent<PlayScript>();
  EXPECT_EQ(next->SelLevel0, 1);
}

// Leaving between the last pair and the record (the board's 0.5 s finish
// delay, then the 0.3 s before the panel) still stores the finish, once, with
// the time the finish step would have stored.
TEST(GameScene, LeavingRightAfterTheLastPairStillStoresTheRecord) {
  // The condition is first evaluated after Load, so callers may capture scene.screen by reference
  // while it is still null.
  const auto play = [](GameScene& scene, const std::function<bool()>& until) {
    tessera::StartDemoPlayer(scene.h.engine());
    scene.h.engine().RegisterScene("Level", [](core::Engine&) {});
    scene.Load(0, 0);
    return scene.h.StepUntil(until, 60 * 120);
  };
  // An undisturbed run supplies the expected time. The demo plays the same level the same way each
  // time, so the interrupted runs can be held to it.
  GameScene reference;
  ASSERT_TRUE(play(reference, [&] { return reference.screen->RunStep == 10002; }));
  const float stored = reference.h.engine().prefs().GetFloat("RecordTimeA_0");
  ASSERT_GT(stored, 2.0f);

  // Moments in the order the finish passes through them, each tried with both ways out.
  const struct {
    const char* moment;
    bool (*reached)(const PlayScript&);
    float tolerance;  // before the finish is noticed the clock has a frame to run
  } cases[] = {
      {"last pair gone", [](const PlayScript&) { return PlayScript::CardAmount == 0; }, 1.0f / 60},
      {"finish noticed", [](const PlayScript& s) { return s.GameOverType == 2; }, 0},
      {"panel about to show", [](const PlayScript& s) { return s.RunStep == 10001; }, 0},
      {"record written", [](const PlayScript& s) { return s.RunStep == 10002; }, 0},
  };
  for (const auto& c : cases)
    for (const bool home : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.moment << (home ? ", Home" : ", Next"));
      GameScene scene;
      ASSERT_TRUE(play(scene, [&] { return c.reached(*scene.screen); }));
      if (home) scene.screen->OnButtonHome();
      else scene.screen->OnButtonPlay();
      // One second of frames outlasts the 0.8 s of finish delays, so a second store would show up
      // in the counts below.
      scene.h.Step(60);
      EXPECT_NEAR(scene.h.engine().prefs().GetFloat("RecordTimeA_0"), stored, c.tolerance);
      EXPECT_EQ(scene.h.engine().prefs().GetInt("RecordCountA_0"), 1);
      EXPECT_EQ(scene.h.LogCount("Write a 0 "), 1);
    }
}

}  // namespace

namespace {

// What the desktop loop sleeps on: a settled game screen changes nothing before
// the clock's next whole second, and every running timer counts as due. The
// same after weeks of uptime, where engine time read as a float is off by a second.
TEST(GameScene, SettledScreenIsStillUntilTheClockTicksAndRunningTimersAreDue) {
  // From 4194304 (2 to the 22nd) a float moves in steps of 0.5, so 4194304.3 would be read as
  // 4194304.5.
  for (const double uptime : {0.0, 4194304.3}) {
    SCOPED_TRACE(testing::Message() << "uptime " << uptime << " s");
    GameScene scene;
    scene.h.engine().SetUptime(uptime);
    scene.Load(0, 0);
    core::Engine& e = scene.h.engine();
    // A countdown already below zero counts as due now, hence the max with 0.
    EXPECT_LE(e.NextChangeIn(), std::max(scene.screen->StepCount, 0.0f) + 1e-5f) << "the opening's steps";
    scene.PlayUntilReady();
    scene.h.Step(120);  // the camera's framing moves end

    const float next = e.NextChangeIn();
    EXPECT_GT(next, 0.0f);
    EXPECT_LE(next, 1.0f);
    const core::UiText* clock = e.Find("MenuPanel/Canvas/TimeText")->GetComponent<core::UiText>();
    const std::string shown = clock->text;
    // Stops 0.02 s short of the predicted change, then steps 0.02 s past it. With next at 0.60 the
    // text must hold at 0.58 and differ at 0.62.
    scene.h.StepSeconds(next - 0.02f);
    EXPECT_EQ(clock->text, shown);
    scene.h.StepSeconds(0.04f);
    EXPECT_NE(clock->text, shown);

    // A hint starts a timer of its own, and the predicted change may then be no later than its
    // end, even if the clock's next second is further off.
    scene.board->SetHint(0);
    ASSERT_GT(scene.board->ShowHintTime, 0.0f);
    EXPECT_LE(e.NextChangeIn(), scene.board->ShowHintTime);
  }
}

}  // namespace
