// Engine hot paths: message dispatch and stepping a populated scene; the
// preference store's cost to a frame, free and held locked by another process.

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <thread>

#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"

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

// The store work of the frame that finishes a challenge level: the record
// writer's reads and writes, then the frame's retry.
void FinishFrame(core::PrefStore& store, int level) {
  const std::string n = std::to_string(level);
  store.SetInt("RunMaxLevelB", level + 1);
  if (store.GetFloat("RecordTimeB_" + n) < 2.0f) store.SetFloat("RecordTimeB_" + n, 40.0f + static_cast<float>(level));
  store.SetInt("RecordCountB_" + n, store.GetInt("RecordCountB_" + n) + 1);
  store.RetryPending();
}

std::filesystem::path BenchStorePath(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() / ("tessera-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::remove(dir / name);
  return dir / name;
}

// Each frame's hold with the file free: three committed (synced) writes.
void BM_StoreFinishFrame(benchmark::State& state) {
  auto opened = core::OpenPrefStore(BenchStorePath("free.sqlite"));
  int level = 0;
  double worst = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    FinishFrame(*opened.store, level++ % 300);
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_StoreFinishFrame)->Unit(benchmark::kMillisecond);

// The same frame while another connection holds BEGIN EXCLUSIVE. Between
// frames the store's back-off runs out (not timed), so every frame is the
// worst kind: it tries the file and waits for the lock.
void BM_LockedStoreFinishFrame(benchmark::State& state) {
  const auto path = BenchStorePath("locked.sqlite");
  auto opened = core::OpenPrefStore(path);
  sqlite3* other = nullptr;
  sqlite3_open(path.c_str(), &other);
  sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  int level = 0;
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(110));
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    FinishFrame(*opened.store, level++ % 300);
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["worst_ms"] = worst;
  state.counters["kept"] = static_cast<double>(opened.store->pendingWrites());
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  state.counters["kept_after_flush"] = opened.store->Flush(std::chrono::seconds(5)) ? 0.0 : 1.0;
}
BENCHMARK(BM_LockedStoreFinishFrame)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
