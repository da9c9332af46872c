// core::OpenPrefStore for the browser: the same interface as the desktop's
// SQLite file, kept in IndexedDB. The database is read before main() runs
// (pre.js); here the values are taken over, and each write is handed to the
// browser at once as its own transaction.

#include <emscripten.h>

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/prefs.h"
#include "platform/web/web_prefs.h"

// clang-format off
EM_JS(char*, tessera_prefs_loaded_name, (), { return TesseraPrefs.name ? allocateUTF8(TesseraPrefs.name) : 0; });
EM_JS(char*, tessera_prefs_open_error, (), { return TesseraPrefs.openError ? allocateUTF8(TesseraPrefs.openError) : 0; });
EM_JS(int, tessera_prefs_count, (), { return TesseraPrefs.keys.length; });
EM_JS(char*, tessera_prefs_key, (int i), { return allocateUTF8(TesseraPrefs.keys[i]); });
EM_JS(double, tessera_prefs_value, (int i), {
  var value = TesseraPrefs.values[i];
  return typeof value === "number" ? value : NaN;
});
// The stored text, or null when the value is no text.
EM_JS(char*, tessera_prefs_text, (int i), {
  var value = TesseraPrefs.values[i];
  return typeof value === "string" ? allocateUTF8(value) : 0;
});
EM_JS(void, tessera_prefs_put, (const char* key, double value), { TesseraPrefs.put(UTF8ToString(key), value); });
EM_JS(void, tessera_prefs_put_text, (const char* key, const char* value, int size), {
  TesseraPrefs.put(UTF8ToString(key), UTF8ToString(value, size));
});
EM_JS(int, tessera_prefs_writing, (), { return TesseraPrefs.writing; });
EM_JS(char*, tessera_prefs_take_write_error, (), {
  const error = TesseraPrefs.writeError;
  TesseraPrefs.writeError = "";
  return error ? allocateUTF8(error) : 0;
});
// clang-format on

namespace {

// A string the JS side allocated, freed once read.
std::string Take(char* text) {
  if (!text) return {};
  std::string copy(text);
  std::free(text);
  return copy;
}

std::string Where(const std::string& name) { return "the browser's storage (IndexedDB \"" + name + "\")"; }

using Ints = std::map<std::string, int, std::less<>>;
using Floats = std::map<std::string, float, std::less<>>;
// A stored text too long for the store is kept as nothing.
using Texts = std::map<std::string, std::optional<std::string>, std::less<>>;

// The stored values, by kind: keys are "i:name", "f:name" and "t:name", so
// that values of two kinds never clash. The database is outside input: a value
// that is not of its kind (a whole number in int's range, a finite float, a
// text) is left out, so that it reads 0 or "", and counted.
int ReadStored(Ints& ints, Floats& floats, Texts& texts) {
  int refused = 0;
  for (int i = 0, n = tessera_prefs_count(); i < n; ++i) {
    const std::string key = Take(tessera_prefs_key(i));
    const double value = tessera_prefs_value(i);
    if (key.starts_with("i:")) {
      if (std::isfinite(value) && value == std::trunc(value) && value >= std::numeric_limits<int>::min() &&
          value <= std::numeric_limits<int>::max())
        ints.insert_or_assign(key.substr(2), static_cast<int>(value));
      else ++refused;
    } else if (key.starts_with("f:")) {
      if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max())
        floats.insert_or_assign(key.substr(2), static_cast<float>(value));
      else ++refused;
    } else if (key.starts_with("t:")) {
      char* text = tessera_prefs_text(i);
      if (!text) {
        ++refused;
        continue;
      }
      std::string stored = Take(text);
      if (stored.size() <= core::PrefStore::kMaxTextBytes) texts.insert_or_assign(key.substr(2), std::move(stored));
      else texts.insert_or_assign(key.substr(2), std::nullopt);
    } else {
      ++refused;
    }
  }
  return refused;
}

class IndexedDbPrefStore : public core::PrefStore {
 public:
  IndexedDbPrefStore(std::string name, Ints ints, Floats floats, Texts texts)
      : name_(std::move(name)), ints_(std::move(ints)), floats_(std::move(floats)), texts_(std::move(texts)) {}

  int GetInt(std::string_view key) override {
    auto it = ints_.find(key);
    return it == ints_.end() ? 0 : it->second;
  }
  float GetFloat(std::string_view key) override {
    auto it = floats_.find(key);
    return it == floats_.end() ? 0.0f : it->second;
  }
  bool SetInt(std::string_view key, int value) override {
    ints_.insert_or_assign(std::string(key), value);
    return Put("i:", key, value);
  }
  bool SetFloat(std::string_view key, float value) override {
    floats_.insert_or_assign(std::string(key), value);
    return Put("f:", key, value);
  }
  std::optional<std::string> GetText(std::string_view key, std::size_t maxBytes) override {
    auto it = texts_.find(key);
    if (it == texts_.end()) return std::string();
    if (!it->second || it->second->size() > maxBytes) return std::nullopt;
    return it->second;
  }
  bool SetText(std::string_view key, std::string_view value) override {
    assert(value.size() <= kMaxTextBytes);
    texts_.insert_or_assign(std::string(key), std::string(value));
    if (!usable_) return false;
    tessera_prefs_put_text(("t:" + std::string(key)).c_str(), value.data(), static_cast<int>(value.size()));
    return true;
  }
  bool persistent() const override { return usable_; }
  std::size_t pendingWrites() const override {
    return usable_ ? static_cast<std::size_t>(tessera_prefs_writing()) : 0;
  }
  // Once a frame: a write the browser refused (quota, storage cleared) turns
  // the store into memory only, with the desktop's warning.
  void RetryPending() override {
    const std::string error = Take(tessera_prefs_take_write_error());
    if (error.empty() || !usable_) return;
    usable_ = false;
    std::cerr << core::UnusableStoreWarning(Where(name_), error) << std::endl;
  }

 private:
  bool Put(const char* kind, std::string_view key, double value) {
    if (!usable_) return false;
    tessera_prefs_put((kind + std::string(key)).c_str(), value);
    return true;
  }

  std::string name_;
  bool usable_ = true;
  Ints ints_;
  Floats floats_;
  Texts texts_;
};

}  // namespace

namespace core {

OpenedPrefStore OpenPrefStore(const std::filesystem::path& path) {
  OpenedPrefStore opened;
  const std::string name = path.string();
  const std::string loaded = Take(tessera_prefs_loaded_name());
  std::string error = Take(tessera_prefs_open_error());
  if (error.empty() && loaded != name)
    error = "the page read the database \"" + loaded + "\" before the game started, not this one";
  if (!error.empty()) {
    opened.messages.push_back(UnusableStoreWarning(Where(name), error));
    opened.store = std::make_unique<MemoryPrefStore>();
    return opened;
  }
  Ints ints;
  Floats floats;
  Texts texts;
  if (const int refused = ReadStored(ints, floats, texts); refused > 0)
    opened.messages.push_back("Preference store at " + Where(name) + ": " + std::to_string(refused) +
                              " stored values are not values of their kind and read as 0 or empty");
  opened.store = std::make_unique<IndexedDbPrefStore>(name, std::move(ints), std::move(floats), std::move(texts));
  return opened;
}

std::filesystem::path DefaultPrefsPath() { return "tessera"; }

}  // namespace core

namespace web {

int PrefWritesInFlight() { return tessera_prefs_writing(); }

}  // namespace web
