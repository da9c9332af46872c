#include "tests/shell/binary_run.h"

#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace binary_run {

Outcome Tessera(const std::string& arguments) {
  const std::string command = std::string(TESSERA_BINARY) + " " + arguments + " 2>&1";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {

std::optional<double> Stored(const std::filesystem::path& file, const char* table, const char* key) {
  sqlite3* db = nullptr;
  std::optional<double> value;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    const std::string sql = std::string("SELECT value FROM ") + table + " WHERE key = ?1";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_double(statement, 0);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

}  // namespace

std::optional<double> StoredInt(const std::filesystem::path& file, const char* key) {
  return Stored(file, "int_prefs", key);
}
std::optional<double> StoredFloat(const std::filesystem::path& file, const char* key) {
  return Stored(file, "float_prefs", key);
}

}  // namespace binary_run
