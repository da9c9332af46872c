// Engine hot paths: message dispatch and stepping a populated scene.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/engine.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counts heap allocations so the dispatch benchmark can show it makes none.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Board : public core::Component {
 public:
  void Start0(int level) { sum += level; }
  void SeledObject(std::string_view name) { sum += static_cast<long>(name.size()); }
  void CamRotX(float v) { sum += static_cast<long>(v); }
  void SetHint() { ++sum; }
  TESSERA_MESSAGES(Board, {"Start0", &Board::Start0}, {"SeledObject", &Board::SeledObject},
                   {"CamRotX", &Board::CamRotX}, {"SetHint", &Board::SetHint})
  long sum = 0;
};

class Spinner : public core::Component {
 public:
  void OnFrame() override { angle += engine().deltaTime() * 30.0f; }
  float angle = 0;
};

void BM_SendMessage(benchmark::State& state) {
  core::NullBackend backend;
  core::Engine engine(backend);
  auto& scripts = engine.CreateObject("Scripts");
  auto& board = scripts.AddComponent<Board>();
  const long before = allocations.load();
  for (auto _ : state) {
    scripts.SendMessage("SeledObject", std::string_view("MJ:12:3:4:1"));
    scripts.SendMessage("Start0", 4);
    benchmark::DoNotOptimize(board.sum);
  }
  state.counters["allocs/call"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations() * 2));
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SendMessage);

void BM_SendMessageNoReceiver(benchmark::State& state) {
  core::NullBackend backend;
  core::Engine engine(backend);
  auto& camera = engine.CreateObject("Main Camera");
  camera.AddComponent<Board>();
  for (auto _ : state) benchmark::DoNotOptimize(camera.SendMessage("CamZoom", 1.5f));
}
BENCHMARK(BM_SendMessageNoReceiver);

void BM_StepScene(benchmark::State& state) {
  core::NullBackend backend;
  core::Engine engine(backend);
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) engine.CreateObject("MJ:" + std::to_string(i)).AddComponent<Spinner>();
  engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_StepScene)->Arg(2500)->Unit(benchmark::kMicrosecond);

}  // namespace
