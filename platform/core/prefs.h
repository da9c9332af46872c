#pragma once
// Key-value preference store: integers, floats and texts by string key, kept
// apart (an int and a float under the same key are two values). Absent keys
// read 0, or "" for a text.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  // A value written but not yet stored reads as written.
  virtual int GetInt(std::string_view key) = 0;
  virtual float GetFloat(std::string_view key) = 0;
  // True: the value is durable when the call returns (for a persistent store).
  // False: the store could not take it at once (another process holds it
  // locked, or it failed); the value is kept and written by a later write,
  // RetryPending or Flush. No call waits more than a few milliseconds.
  virtual bool SetInt(std::string_view key, int value) = 0;
  virtual bool SetFloat(std::string_view key, float value) = 0;
  // A text of at most kMaxTextBytes; nothing when the stored one is longer
  // than `maxBytes` (the file is outside input: a reader says what it can
  // take, and the store never reads more than kMaxTextBytes of it).
  static constexpr std::size_t kMaxTextBytes = 1 << 20;
  virtual std::optional<std::string> GetText(std::string_view key, std::size_t maxBytes) = 0;
  // `value` is at most kMaxTextBytes; stored in one transaction like any write.
  virtual bool SetText(std::string_view key, std::string_view value) = 0;
  virtual bool persistent() const = 0;

  // Values written but not yet stored.
  virtual std::size_t pendingWrites() const { return 0; }
  // Tries the kept values again, within the same few milliseconds; the engine
  // calls it once a frame.
  virtual void RetryPending() {}
  // Keeps trying for up to `patience`, for the end of the program. True when
  // nothing is left unwritten.
  virtual bool Flush(std::chrono::milliseconds /*patience*/) { return pendingWrites() == 0; }
};

class MemoryPrefStore : public PrefStore {
 public:
  int GetInt(std::string_view key) override;
  float GetFloat(std::string_view key) override;
  bool SetInt(std::string_view key, int value) override;
  bool SetFloat(std::string_view key, float value) override;
  std::optional<std::string> GetText(std::string_view key, std::size_t maxBytes) override;
  bool SetText(std::string_view key, std::string_view value) override;
  bool persistent() const override { return false; }

 private:
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::string, std::less<>> texts_;
};

struct OpenedPrefStore {
  std::unique_ptr<PrefStore> store;
  // What happened on the way, for the log: a file moved aside, a fallback to memory.
  std::vector<std::string> messages;
};

// Opens (creating if needed) the SQLite store at path. A corrupt or non-database
// file is moved aside and a fresh store made; an unusable location falls back to
// a memory store with a warning that records will not be kept.
OpenedPrefStore OpenPrefStore(const std::filesystem::path& path);

// Default location: $XDG_DATA_HOME/tessera/prefs.sqlite (~/.local/share/tessera/).
std::filesystem::path DefaultPrefsPath();

}  // namespace core
