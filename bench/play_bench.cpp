// One whole frame of "MainGame1" during play on a 260-tile level: the board,
// the game screen with its touch handling, the camera rig and the UI layout.

#include <benchmark/benchmark.h>

#include <cmath>

#include "board/make_cube.h"
#include "progress/selection_statics.h"
#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/core/statics.h"
#include "play/play_script.h"
#include "shell/direct_start.h"
#include "progress/scene_names.h"
#include "shell/scenes/scene_list.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFullLevel = 249;  // classic index with 260 tiles

struct PlayingScene {
  core::NullBackend backend{{1280, 720}};
  core::Engine engine{backend};
  tessera::PlayScript* screen = nullptr;

  PlayingScene() {
    core::ResetAllStatics();
    engine.random().Seed(7);
    shell::RegisterAllScenes(engine);
    tessera::SelectionStatics::SelThemes = 0;
    tessera::SelectionStatics::SelLevelA = kFullLevel;
    engine.StartFirstScene(tessera::scenes::kClassicGame);
    engine.Step(kDt);
    screen = engine.Find("PlayScript")->GetComponent<tessera::PlayScript>();
    // Until the clock runs and the tiles have landed.
    for (int i = 0; i < 600 && screen->RunStep != 1007; ++i) engine.Step(kDt);
    for (int i = 0; i < 120; ++i) engine.Step(kDt);
  }
};

void BM_MainGameFrame(benchmark::State& state) {
  PlayingScene scene;
  if (tessera::PlayScript::CardAmount != 260) state.SkipWithError("the level does not hold 260 tiles");
  for (auto _ : state) scene.engine.Step(kDt);
  state.counters["tiles"] = tessera::PlayScript::CardAmount;
}
BENCHMARK(BM_MainGameFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same with a finger held on the board and dragged to and fro, so the
// touch handling sends a turn every frame and the rig orbits.
void BM_MainGameFrameWhileTurning(benchmark::State& state) {
  PlayingScene scene;
  core::Input& input = scene.engine.input();
  input.FingerDown(0, {640, 300});
  long frame = 0;
  for (auto _ : state) {
    const float x = 640 + 200 * std::sin(static_cast<float>(frame++) * 0.05f);
    input.FingerMove(0, {x, 300});
    scene.engine.Step(kDt);
  }
  state.counters["tiles"] = tessera::PlayScript::CardAmount;
}
BENCHMARK(BM_MainGameFrameWhileTurning)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
