#include "platform/core/prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

#include "platform/core/paths.h"

namespace core {

// ---------------------------------------------------------------- memory

int MemoryPrefStore::GetInt(std::string_view key) {
  auto it = ints_.find(key);
  return it == ints_.end() ? 0 : it->second;
}

float MemoryPrefStore::GetFloat(std::string_view key) {
  auto it = floats_.find(key);
  return it == floats_.end() ? 0.0f : it->second;
}

bool MemoryPrefStore::SetInt(std::string_view key, int value) {
  ints_.insert_or_assign(std::string(key), value);
  return true;
}

bool MemoryPrefStore::SetFloat(std::string_view key, float value) {
  floats_.insert_or_assign(std::string(key), value);
  return true;
}

// ---------------------------------------------------------------- SQLite

namespace {

// Values live in two tables so an int and a float under one key never clash.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS int_prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS float_prefs (key TEXT PRIMARY KEY NOT NULL, value REAL NOT NULL);";

class SqlitePrefStore : public PrefStore {
 public:
  explicit SqlitePrefStore(sqlite3* db) : db_(db) {}
  ~SqlitePrefStore() override {
    for (sqlite3_stmt* s : {getInt_, getFloat_, setInt_, setFloat_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  bool Prepare(std::string& error) {
    const struct {
      sqlite3_stmt** slot;
      const char* sql;
    } statements[] = {
        {&getInt_, "SELECT value FROM int_prefs WHERE key = ?1"},
        {&getFloat_, "SELECT value FROM float_prefs WHERE key = ?1"},
        {&setInt_, "INSERT INTO int_prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2"},
        {&setFloat_, "INSERT INTO float_prefs (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2"},
    };
    for (const auto& s : statements) {
      if (sqlite3_prepare_v2(db_, s.sql, -1, s.slot, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
      }
    }
    return true;
  }

  int GetInt(std::string_view key) override {
    if (auto it = pendingInts_.find(key); it != pendingInts_.end()) return it->second;
    int value = 0;
    if (Bind(getInt_, key) && sqlite3_step(getInt_) == SQLITE_ROW) value = sqlite3_column_int(getInt_, 0);
    sqlite3_reset(getInt_);
    return value;
  }

  float GetFloat(std::string_view key) override {
    if (auto it = pendingFloats_.find(key); it != pendingFloats_.end()) return it->second;
    float value = 0;
    if (Bind(getFloat_, key) && sqlite3_step(getFloat_) == SQLITE_ROW)
      value = static_cast<float>(sqlite3_column_double(getFloat_, 0));
    sqlite3_reset(getFloat_);
    return value;
  }

  bool SetInt(std::string_view key, int value) override {
    bool ok = Bind(setInt_, key) && sqlite3_bind_int(setInt_, 2, value) == SQLITE_OK && sqlite3_step(setInt_) == SQLITE_DONE;
    sqlite3_reset(setInt_);
    // A failed write is still seen for the rest of the run; it is not kept.
    if (ok) pendingInts_.erase(std::string(key));
    else pendingInts_.insert_or_assign(std::string(key), value);
    return ok;
  }

  bool SetFloat(std::string_view key, float value) override {
    bool ok = Bind(setFloat_, key) && sqlite3_bind_double(setFloat_, 2, value) == SQLITE_OK &&
              sqlite3_step(setFloat_) == SQLITE_DONE;
    sqlite3_reset(setFloat_);
    if (ok) pendingFloats_.erase(std::string(key));
    else pendingFloats_.insert_or_assign(std::string(key), value);
    return ok;
  }

  bool persistent() const override { return true; }

 private:
  bool Bind(sqlite3_stmt* statement, std::string_view key) {
    return sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
  }

  sqlite3* db_;
  sqlite3_stmt* getInt_ = nullptr;
  sqlite3_stmt* getFloat_ = nullptr;
  sqlite3_stmt* setInt_ = nullptr;
  sqlite3_stmt* setFloat_ = nullptr;
  std::map<std::string, int, std::less<>> pendingInts_;
  std::map<std::string, float, std::less<>> pendingFloats_;
};

enum class OpenStatus { Ok, Corrupt, Unusable };

struct OpenAttempt {
  std::unique_ptr<SqlitePrefStore> store;
  OpenStatus status = OpenStatus::Ok;
  std::string error;
};

OpenAttempt TryOpen(const std::filesystem::path& path) {
  OpenAttempt attempt;
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    attempt.error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    attempt.status = (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) ? OpenStatus::Corrupt : OpenStatus::Unusable;
    sqlite3_close(db);
    return attempt;
  }
  sqlite3_busy_timeout(db, 2000);
  // Every write is its own committed transaction; synchronous FULL makes it durable on return.
  char* message = nullptr;
  int exec = sqlite3_exec(db, "PRAGMA synchronous=FULL;", nullptr, nullptr, &message);
  if (exec == SQLITE_OK) exec = sqlite3_exec(db, kSchema, nullptr, nullptr, &message);
  if (exec == SQLITE_OK) {
    // Opening succeeds on a read-only file; a header write shows whether records can be kept.
    exec = sqlite3_exec(db, "PRAGMA user_version = 1;", nullptr, nullptr, &message);
  }
  if (exec == SQLITE_OK) {
    // Reading the schema touches every page header; a damaged file shows here.
    exec = sqlite3_exec(db, "PRAGMA quick_check;", nullptr, nullptr, &message);
  }
  if (exec != SQLITE_OK) {
    attempt.error = message ? message : sqlite3_errstr(exec);
    sqlite3_free(message);
    attempt.status = (exec == SQLITE_NOTADB || exec == SQLITE_CORRUPT) ? OpenStatus::Corrupt : OpenStatus::Unusable;
    sqlite3_close(db);
    return attempt;
  }
  auto store = std::make_unique<SqlitePrefStore>(db);
  if (!store->Prepare(attempt.error)) {
    attempt.status = OpenStatus::Unusable;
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
  opened.messages.push_back("Warning: cannot use the preference store at " + path.string() + " (" + why +
                            "); records will not be kept in this run");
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
