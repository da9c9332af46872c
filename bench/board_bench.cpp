// The board's hot paths on a 260-tile level: a re-deal that runs all 120
// attempts (the worst case, within one frame) and one free scan plus pair count.
// Run with --benchmark_repetitions=N for medians; the defaults below report them.

#include <benchmark/benchmark.h>

#include <memory>

#include "board/board_resources.h"
#include "board/levels/layout_reader.h"
#include "board/levels/level_catalogue.h"
#include "board/make_cube.h"
#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/statics.h"

namespace {
using tessera::MakeCube;

// A dealt board of the first classic level with 260 tiles.
struct Board {
  Board() : engine(backend) {
    core::ResetAllStatics();
    tessera::RegisterBoardResources(engine.resources());
    engine.CreateObject("MjMast");
    core::GameObject& scripts = engine.CreateObject("Scripts");
    board = &scripts.AddComponent<MakeCube>();
    engine.Step(1.0f / 60);
    int level = 0;
    while (level < tessera::levels::kClassicLevels &&
           tessera::levels::ReadLayout(tessera::levels::ClassicLayout(level)).CardDefAmount != 260)
      ++level;
    scripts.SendMessage("Start0", level);
    engine.Step(1.0f / 60);
  }
  core::NullBackend backend;
  core::Engine engine;
  MakeCube* board = nullptr;
};

void BM_ReDealAll120Attempts(benchmark::State& state) {
  Board b;
  if (MakeCube::CardDefAmount != 260) state.SkipWithError("no 260-tile level");
  for (auto _ : state) benchmark::DoNotOptimize(b.board->RunDealAttempts(MakeCube::kDealAttempts, false));
}
BENCHMARK(BM_ReDealAll120Attempts)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_FreeScanAndPairCount(benchmark::State& state) {
  Board b;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.board->MaskCanbeSelect());
    benchmark::DoNotOptimize(b.board->CheckAllEnPair());
  }
}
BENCHMARK(BM_FreeScanAndPairCount)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same answers by the plain walk over the grids, for comparison.
void BM_FreeScanAndPairCountByWalk(benchmark::State& state) {
  Board b;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.board->MaskCanbeSelectByWalk());
    benchmark::DoNotOptimize(b.board->CheckAllEnPairByWalk());
  }
}
BENCHMARK(BM_FreeScanAndPairCountByWalk)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
