// "Level" with the nine largest classic levels in its previews: one whole
// frame while they turn (the screen, nine previews and their framing, the UI
// layout), and the frame of a page turn that removes and builds all nine.

#include <benchmark/benchmark.h>

#include <array>

#include "frontend/level_script.h"
#include "frontend/quick_show_proc.h"
#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/statics.h"
#include "progress/scene_names.h"
#include "shell/scenes/scene_list.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// 2308 tiles together; 260 is the most a classic level has.
constexpr std::array<int, 9> kLargest = {249, 246, 199, 247, 198, 196, 245, 197, 244};

struct SelectScene {
  core::NullBackend backend{{1280, 720}};
  core::Engine engine{backend};
  std::array<tessera::QuickShowProc*, 9> previews{};

  SelectScene() {
    core::ResetAllStatics();
    shell::RegisterAllScenes(engine);
    engine.StartFirstScene(tessera::scenes::kClassicSelect);
    for (int i = 0; i < 30; ++i) engine.Step(kDt);
    for (int k = 0; k < 9; ++k)
      previews[static_cast<std::size_t>(k)] =
          engine.Find(tessera::LevelScript::CameraName(k))->GetComponent<tessera::QuickShowProc>();
    Show();
    engine.Step(kDt);
  }
  void Show() {
    for (std::size_t k = 0; k < previews.size(); ++k) {
      previews[k]->RemoveCube(static_cast<int>(k));
      previews[k]->CreateLevel(kLargest[k]);
    }
  }
  int Tiles() const {
    int n = 0;
    for (const auto* p : previews) n += p->tileCount();
    return n;
  }
};

void BM_LevelFrame(benchmark::State& state) {
  SelectScene scene;
  for (auto _ : state) scene.engine.Step(kDt);
  state.counters["tiles"] = scene.Tiles();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_LevelPageTurnFrame(benchmark::State& state) {
  SelectScene scene;
  for (auto _ : state) {
    scene.Show();
    scene.engine.Step(kDt);  // the removed blocks leave at the end of the frame
  }
  state.counters["tiles"] = scene.Tiles();
}
BENCHMARK(BM_LevelPageTurnFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
