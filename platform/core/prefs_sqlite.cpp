#include "platform/core/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/core/paths.h"

namespace core {

namespace {

// Values live in two tables so an int and a float under one key never clash.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS int_prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS float_prefs (key TEXT PRIMARY KEY NOT NULL, value REAL NOT NULL);"
    "CREATE TABLE IF NOT EXISTS text_prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";

using Clock = std::chrono::steady_clock;
// Longest a call waits for another process's lock: a frame has 16 ms.
constexpr auto kLockWait = std::chrono::milliseconds(2);
// Once the file was found locked, calls leave it alone this long, so a frame
// that reads and writes several values waits once at most.
constexpr auto kLockedBackoff = std::chrono::milliseconds(100);
// Opening happens before the first frame and may wait longer.
constexpr int kOpenWaitMs = 2000;
constexpr auto kOpenWait = std::chrono::milliseconds(kOpenWaitMs);

// Writes go to the file at once when they can. When the file is locked (or a
// write fails) the value is kept here and the whole set of kept values goes in
// one transaction on the next write, a later frame or the final flush. Reads
// see kept values first, then the file, and when the file is locked the last
// value this store read or wrote there (all of it is read at open).
class SqlitePrefStore : public PrefStore {
 public:
  explicit SqlitePrefStore(sqlite3* db) : db_(db) { sqlite3_busy_handler(db_, &SqlitePrefStore::WaitForLock, this); }
  ~SqlitePrefStore() override {
    // The program's end flushes with patience; this is the last try.
    Flush(kLockWait);
    for (sqlite3_stmt* s : {getInt_, getFloat_, getText_, setInt_, setFloat_, setText_, begin_, commit_, rollback_})
      sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  // The SQLite result: SQLITE_OK, or the code of what failed (with `error`).
  int Prepare(std::string& error) {
    const struct {
      sqlite3_stmt** slot;
      const char* sql;
    } statements[] = {
        {&getInt_, "SELECT value FROM int_prefs WHERE key = ?1"},
        {&getFloat_, "SELECT value FROM float_prefs WHERE key = ?1"},
        // Never more than a text may hold: its first bytes (?2) and its length.
        {&getText_, "SELECT substr(CAST(value AS BLOB), 1, ?2), length(CAST(value AS BLOB)) FROM text_prefs WHERE key = ?1"},
        {&setInt_, "INSERT INTO int_prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2"},
        {&setFloat_, "INSERT INTO float_prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2"},
        {&setText_, "INSERT INTO text_prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& s : statements) {
      if (const int rc = sqlite3_prepare_v2(db_, s.sql, -1, s.slot, nullptr); rc != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return rc;
      }
    }
    if (const int rc = sqlite3_bind_int64(getText_, 2, kTextReadBytes); rc != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return rc;
    }
    // Opening may wait for the file as the pragmas before did; frames never do.
    waitUntil_ = Clock::now() + kOpenWait;
    return LoadAll(error);
  }

  int GetInt(std::string_view key) override { return Get(getInt_, pendingInts_, knownInts_, key); }
  float GetFloat(std::string_view key) override { return Get(getFloat_, pendingFloats_, knownFloats_, key); }

  bool SetInt(std::string_view key, int value) override {
    pendingInts_.insert_or_assign(std::string(key), value);
    return WritePending(kLockWait);
  }

  bool SetFloat(std::string_view key, float value) override {
    pendingFloats_.insert_or_assign(std::string(key), value);
    return WritePending(kLockWait);
  }

  std::optional<std::string> GetText(std::string_view key, std::size_t maxBytes) override {
    auto fits = [maxBytes](const std::optional<std::string>& text) {
      return text && text->size() <= maxBytes ? text : std::nullopt;
    };
    if (auto it = pendingTexts_.find(key); it != pendingTexts_.end()) return fits(it->second);
    if (Available()) {
      waitUntil_ = Clock::now();
      std::optional<std::string> value;
      const int rc = Bind(getText_, key) ? sqlite3_step(getText_) : SQLITE_ERROR;
      if (rc == SQLITE_ROW) value = BoundedText(getText_, 0, 1);
      else if (rc == SQLITE_DONE) value = std::string();
      sqlite3_reset(getText_);
      if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        // Known whole (or known too long for any reader), whatever this reader takes.
        knownTexts_.insert_or_assign(std::string(key), value);
        return fits(value);
      }
      NoteLocked();
    }
    auto it = knownTexts_.find(key);
    return it == knownTexts_.end() ? std::string() : fits(it->second);
  }

  bool SetText(std::string_view key, std::string_view value) override {
    assert(value.size() <= kMaxTextBytes);
    pendingTexts_.insert_or_assign(std::string(key), std::string(value));
    return WritePending(kLockWait);
  }

  bool persistent() const override { return true; }
  std::size_t pendingWrites() const override {
    return pendingInts_.size() + pendingFloats_.size() + pendingTexts_.size();
  }
  void RetryPending() override { WritePending(kLockWait); }

  bool Flush(std::chrono::milliseconds patience) override {
    const auto deadline = Clock::now() + patience;
    for (;;) {
      lockedUntil_ = {};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (WritePending(std::max(left, kLockWait))) return true;
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

 private:
  template <class T>
  using Values = std::map<std::string, T, std::less<>>;

  // SQLite's busy handler: wait in short sleeps until this call's deadline.
  static int WaitForLock(void* self, int /*tries*/) {
    const auto deadline = static_cast<SqlitePrefStore*>(self)->waitUntil_;
    const auto now = Clock::now();
    if (now >= deadline) return 0;
    std::this_thread::sleep_for(std::min<Clock::duration>(deadline - now, std::chrono::microseconds(200)));
    return 1;
  }

  bool Available() const { return Clock::now() >= lockedUntil_; }
  void NoteLocked() { lockedUntil_ = Clock::now() + kLockedBackoff; }

  // Runs a statement to its end; the result code of its last step.
  int Run(sqlite3_stmt* statement) {
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
  }

  bool Bind(sqlite3_stmt* statement, std::string_view key) {
    return sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
  }

  int LoadAll(std::string& error) {
    for (const auto& [sql, isInt] : {std::pair{"SELECT key, value FROM int_prefs", true},
                                     std::pair{"SELECT key, value FROM float_prefs", false}}) {
      sqlite3_stmt* all = nullptr;
      int rc = sqlite3_prepare_v2(db_, sql, -1, &all, nullptr);
      while (rc == SQLITE_OK && (rc = sqlite3_step(all)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        const std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 0)));
        if (isInt) knownInts_.insert_or_assign(key, sqlite3_column_int(all, 1));
        else knownFloats_.insert_or_assign(key, static_cast<float>(sqlite3_column_double(all, 1)));
        rc = SQLITE_OK;
      }
      sqlite3_finalize(all);
      if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return rc;
      }
    }
    sqlite3_stmt* texts = nullptr;
    int rc = sqlite3_prepare_v2(
        db_, "SELECT key, substr(CAST(value AS BLOB), 1, ?1), length(CAST(value AS BLOB)) FROM text_prefs", -1, &texts,
        nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(texts, 1, kTextReadBytes);
    while (rc == SQLITE_OK && (rc = sqlite3_step(texts)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(texts, 0));
      const std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(texts, 0)));
      knownTexts_.insert_or_assign(key, BoundedText(texts, 1, 2));
      rc = SQLITE_OK;
    }
    sqlite3_finalize(texts);
    if (rc != SQLITE_DONE) {
      error = sqlite3_errmsg(db_);
      return rc;
    }
    return SQLITE_OK;
  }

  // One byte more than a text may hold: enough to tell that a stored one is too long.
  static constexpr sqlite3_int64 kTextReadBytes = static_cast<sqlite3_int64>(kMaxTextBytes) + 1;

  // The text of a row whose column `bytes` holds at most kTextReadBytes of the
  // value and column `length` its whole length; nothing when it is too long.
  static std::optional<std::string> BoundedText(sqlite3_stmt* row, int bytes, int length) {
    if (sqlite3_column_int64(row, length) > static_cast<sqlite3_int64>(kMaxTextBytes)) return std::nullopt;
    const auto* data = static_cast<const char*>(sqlite3_column_blob(row, bytes));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, bytes));
    if (size > kMaxTextBytes) return std::nullopt;
    return data ? std::string(data, size) : std::string();
  }

  template <class T>
  T Get(sqlite3_stmt* statement, const Values<T>& pending, Values<T>& known, std::string_view key) {
    if (auto it = pending.find(key); it != pending.end()) return it->second;
    if (Available()) {
      waitUntil_ = Clock::now();  // a read never waits: the last known value serves
      T value{};
      int rc = Bind(statement, key) ? sqlite3_step(statement) : SQLITE_ERROR;
      if (rc == SQLITE_ROW) {
        if constexpr (std::is_same_v<T, int>) value = sqlite3_column_int(statement, 0);
        else value = static_cast<T>(sqlite3_column_double(statement, 0));
      }
      sqlite3_reset(statement);
      if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        known.insert_or_assign(std::string(key), value);
        return value;
      }
      NoteLocked();
    }
    auto it = known.find(key);
    return it == known.end() ? T{} : it->second;
  }

  // All kept values in one transaction, or none of them.
  bool WritePending(std::chrono::milliseconds wait) {
    if (pendingWrites() == 0) return true;
    if (!Available()) return false;
    waitUntil_ = Clock::now() + wait;
    bool ok = Run(begin_) == SQLITE_DONE;
    for (const auto& [key, value] : pendingInts_)
      ok = ok && Bind(setInt_, key) && sqlite3_bind_int(setInt_, 2, value) == SQLITE_OK && Run(setInt_) == SQLITE_DONE;
    for (const auto& [key, value] : pendingFloats_)
      ok = ok && Bind(setFloat_, key) && sqlite3_bind_double(setFloat_, 2, value) == SQLITE_OK &&
           Run(setFloat_) == SQLITE_DONE;
    for (const auto& [key, value] : pendingTexts_)
      ok = ok && Bind(setText_, key) &&
           sqlite3_bind_text(setText_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
           Run(setText_) == SQLITE_DONE;
    // A damaged file can take a write and then not find it (a broken index the
    // quick check at open missed): such a write is no write.
    ok = ok && ReadsBackPending() && Run(commit_) == SQLITE_DONE;
    if (!ok) {
      if (!sqlite3_get_autocommit(db_)) Run(rollback_);
      NoteLocked();
      return false;
    }
    for (auto& [key, value] : pendingInts_) knownInts_.insert_or_assign(key, value);
    for (auto& [key, value] : pendingFloats_) knownFloats_.insert_or_assign(key, value);
    for (auto& [key, value] : pendingTexts_) knownTexts_.insert_or_assign(key, std::move(value));
    pendingInts_.clear();
    pendingFloats_.clear();
    pendingTexts_.clear();
    return true;
  }

  // Whether the open transaction finds every kept value as it was written.
  bool ReadsBackPending() {
    const auto readsBack = [this](sqlite3_stmt* statement, std::string_view key, auto same) {
      const bool found = Bind(statement, key) && sqlite3_step(statement) == SQLITE_ROW && same(statement);
      sqlite3_reset(statement);
      return found;
    };
    for (const auto& [key, value] : pendingInts_)
      if (!readsBack(getInt_, key, [v = value](sqlite3_stmt* row) { return sqlite3_column_int(row, 0) == v; }))
        return false;
    for (const auto& [key, value] : pendingFloats_)
      if (!readsBack(getFloat_, key, [v = value](sqlite3_stmt* row) {
            const auto got = static_cast<float>(sqlite3_column_double(row, 0));
            return got == v || (std::isnan(got) && std::isnan(v));
          }))
        return false;
    for (const auto& [key, value] : pendingTexts_)
      if (!readsBack(getText_, key, [&v = value](sqlite3_stmt* row) { return BoundedText(row, 0, 1) == v; }))
        return false;
    return true;
  }

  sqlite3* db_;
  sqlite3_stmt* getInt_ = nullptr;
  sqlite3_stmt* getFloat_ = nullptr;
  sqlite3_stmt* setInt_ = nullptr;
  sqlite3_stmt* setFloat_ = nullptr;
  sqlite3_stmt* getText_ = nullptr;
  sqlite3_stmt* setText_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  Values<int> pendingInts_, knownInts_;
  Values<float> pendingFloats_, knownFloats_;
  Values<std::string> pendingTexts_;
  // A known text too long for the store is kept as nothing.
  Values<std::optional<std::string>> knownTexts_;
  Clock::time_point waitUntil_{};
  Clock::time_point lockedUntil_{};
};

enum class OpenStatus { Ok, Corrupt, Unusable };

struct OpenAttempt {
  std::unique_ptr<SqlitePrefStore> store;
  OpenStatus status = OpenStatus::Ok;
  std::string error;
};

OpenAttempt TryOpen(const std::filesystem::path& path) {
  // A store of a few pages: its page cache grows page by page, with no start of
  // twenty pages at once. Set before SQLite starts, as it must be (no effect after).
  static const int kPageCacheSet = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
  (void)kPageCacheSet;
  OpenAttempt attempt;
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    attempt.error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    attempt.status = (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) ? OpenStatus::Corrupt : OpenStatus::Unusable;
    sqlite3_close(db);
    return attempt;
  }
  sqlite3_busy_timeout(db, kOpenWaitMs);
  // Every write is its own committed transaction; synchronous FULL makes it durable on return.
  char* message = nullptr;
  std::string verdict;
  int exec = sqlite3_exec(db, "PRAGMA synchronous=FULL;", nullptr, nullptr, &message);
  if (exec == SQLITE_OK) {
    // Reads every page header before anything is written; the problems it
    // finds come back as rows, the first of them kept. The main database only:
    // checking all would open an empty temporary one for it.
    exec = sqlite3_exec(
        db, "PRAGMA main.quick_check;",
        [](void* out, int, char** values, char**) {
          auto& first = *static_cast<std::string*>(out);
          if (first.empty()) first = values[0] ? values[0] : "?";
          return 0;
        },
        &verdict, &message);
    if (exec == SQLITE_OK && verdict != "ok") {
      exec = SQLITE_CORRUPT;
      // "*** in database main ***\nOn tree page 6 cell 155: ...\n...": one line of it.
      if (const auto header = verdict.find("***\n"); header != std::string::npos) verdict.erase(0, header + 4);
      verdict = verdict.substr(0, verdict.find('\n'));
    }
  }
  if (exec == SQLITE_OK) exec = sqlite3_exec(db, kSchema, nullptr, nullptr, &message);
  if (exec == SQLITE_OK) {
    // Opening succeeds on a read-only file; a header write shows whether records can be kept.
    exec = sqlite3_exec(db, "PRAGMA user_version = 1;", nullptr, nullptr, &message);
  }
  auto store = exec == SQLITE_OK ? std::make_unique<SqlitePrefStore>(db) : nullptr;
  if (store) exec = store->Prepare(attempt.error);
  if (exec != SQLITE_OK) {
    if (attempt.error.empty())
      attempt.error = message ? message : exec == SQLITE_CORRUPT && !verdict.empty() ? verdict : sqlite3_errstr(exec);
    sqlite3_free(message);
    attempt.status = (exec == SQLITE_NOTADB || exec == SQLITE_CORRUPT) ? OpenStatus::Corrupt : OpenStatus::Unusable;
    if (store) store.reset();  // closes the connection
    else sqlite3_close(db);
    return attempt;
  }
  attempt.store = std::move(store);
  return attempt;
}

std::filesystem::path AsideName(const std::filesystem::path& path) {
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::filesystem::path aside = path;
  aside += ".corrupt-" + std::to_string(stamp);
  for (int n = 1; std::filesystem::exists(aside); ++n) {
    aside = path;
    aside += ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
  }
  return aside;
}

OpenedPrefStore InMemory(OpenedPrefStore opened, const std::filesystem::path& path, const std::string& why) {
  opened.messages.push_back(UnusableStoreWarning(path.string(), why));
  opened.store = std::make_unique<MemoryPrefStore>();
  return opened;
}

}  // namespace

OpenedPrefStore OpenPrefStore(const std::filesystem::path& path) {
  OpenedPrefStore opened;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return InMemory(std::move(opened), path, ec.message());
  if (std::filesystem::is_directory(path, ec)) return InMemory(std::move(opened), path, "it is a directory");

  OpenAttempt attempt = TryOpen(path);
  if (attempt.status == OpenStatus::Corrupt) {
    const std::filesystem::path aside = AsideName(path);
    std::filesystem::rename(path, aside, ec);
    if (ec) return InMemory(std::move(opened), path, "damaged and cannot be moved aside: " + ec.message());
    opened.messages.push_back("Preference store " + path.string() + " was unreadable (" + attempt.error +
                              "); moved it aside to " + aside.string() + " and started a fresh store");
    attempt = TryOpen(path);
  }
  if (!attempt.store) return InMemory(std::move(opened), path, attempt.error);
  opened.store = std::move(attempt.store);
  return opened;
}

std::filesystem::path DefaultPrefsPath() { return UserDataDir() / "prefs.sqlite"; }

}  // namespace core
