/*
 * Runs a command line through the shell and gathers its output, reads whole files, and looks up
 * single values in an SQLite store over a read-only connection opened for that one lookup. The
 * fixture's SetUp must run first, as it fixes the folder, store and log paths that a test hands to
 * these helpers; TearDown deletes the folder with whatever the program left in it.
 */
#include "tests/support/binary_run.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace fs = std::filesystem;

Outcome RunProgram(const std::string& binary, const std::string& arguments) {
  const std::string command = binary + " " + arguments + " 2>&1";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int raw = pclose(pipe);
  // pclose returns a wait status, not an exit code: an exit with 3 arrives as 768 and WEXITSTATUS
  // turns it back into 3. A shell ended by a signal gives -1, the same as a failed popen.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {

std::optional<double> Stored(const fs::path& file, const char* table, const char* key) {
  sqlite3* db = nullptr;
  std::optional<double> value;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // SQLite cannot bind a table name, so it is joined into the text and must be one of the fixed
    // names passed below; the key is bound.
    const std::string sql = std::string("SELECT value FROM ") + table + " WHERE key = ?1";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_double(statement, 0);
    }
    sqlite3_finalize(statement);
  }
  // Closed even after a failed open, because sqlite3_open_v2 usually hands back a handle then too.
  sqlite3_close(db);
  return value;
}

}  // namespace

std::optional<std::string> StoredText(const fs::path& store, const char* key) {
  sqlite3* db = nullptr;
  std::optional<std::string> value;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // Waits up to 200 ms for another connection's lock; after that the step fails and the result
    // stays empty.
    sqlite3_busy_timeout(db, 200);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM text_prefs WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        // SQLite returns a null pointer for a zero-length blob, so an empty stored value becomes
        // an empty string, distinct from an absent key. The byte count keeps embedded zero bytes.
        value = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

std::optional<double> StoredInt(const fs::path& store, const char* key) { return Stored(store, "int_prefs", key); }
std::optional<double> StoredFloat(const fs::path& store, const char* key) { return Stored(store, "float_prefs", key); }

void BinaryTest::SetUp() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  dir = fs::temp_directory_path() /
        ("tessera-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
  // A run that died before TearDown may have left a folder of the same name.
  fs::remove_all(dir);
  fs::create_directories(dir);
  store = dir / "prefs.sqlite";
  log = dir / "log.txt";
}

void BinaryTest::TearDown() { fs::remove_all(dir); }

fs::path BinaryTest::Script(const std::string& name, const std::string& text) const {
  const fs::path path = dir / name;
  // The temporary stream closes at the end of the statement, so the text is on file before the
  // path is returned.
  std::ofstream(path) << text;
  return path;
}

}  // namespace testing_support
