// Any bytes as the preference file: opening it always gives a store (the file
// moved aside, or a memory store with a warning, when it is not usable), a
// value written reads back, and a value the store says it stored is there when
// the file is opened again.
//
// The first input byte chooses the file: even, the rest of the input is the
// whole file; odd, a real store with the rest of the input laid over it as
// (offset high, offset low, byte) triples, so the damage falls inside a file
// SQLite accepts at first sight.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/prefs.h"

namespace {
namespace fs = std::filesystem;

fs::path dir;
std::string validStore;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void ClearDir() {
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Synced writes cost nothing in memory-backed storage.
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  dir = base / ("tessera-fuzz-prefs-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(dir, ec);
  });
  {
    core::OpenedPrefStore made = core::OpenPrefStore(dir / "valid.sqlite");
    for (int n = 0; n < 40; ++n) {
      made.store->SetFloat("RecordTimeA_" + std::to_string(n), 2.5f + static_cast<float>(n));
      made.store->SetInt("RecordCountA_" + std::to_string(n), n);
    }
    made.store->SetInt("RunMaxLevelB", 7);
  }
  std::ifstream in(dir / "valid.sqlite", std::ios::binary);
  validStore.assign(std::istreambuf_iterator<char>(in), {});
  ClearDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string file;
  if (data[0] % 2 == 0) {
    file.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    file = validStore;
    for (std::size_t i = 1; i + 2 < size; i += 3) {
      const std::size_t offset = (static_cast<std::size_t>(data[i]) << 8 | data[i + 1]) % file.size();
      file[offset] = static_cast<char>(data[i + 2]);
    }
  }
  const fs::path path = dir / "prefs.sqlite";
  WriteFile(path, file);

  bool stored = false;
  {
    core::OpenedPrefStore opened = core::OpenPrefStore(path);
    if (!opened.store) __builtin_trap();
    opened.store->GetFloat("RecordTimeA_3");
    opened.store->GetInt("RunMaxLevelB");
    stored = opened.store->SetInt("SelStyle", 2) && opened.store->persistent();
    if (opened.store->GetInt("SelStyle") != 2) __builtin_trap();
  }
  if (stored) {
    core::OpenedPrefStore again = core::OpenPrefStore(path);
    // Unless the second look finds damage the first did not, the value is there.
    if (again.messages.empty() && again.store->GetInt("SelStyle") != 2) __builtin_trap();
  }
  ClearDir();
  return 0;
}
