#pragma once
// Running the real tessera binary from a test and reading what it leaves
// behind: its output and status, a log file, values in its store file.

#include <filesystem>
#include <optional>
#include <string>

namespace binary_run {

struct Outcome {
  int status = -1;
  std::string output;  // standard output and error
};

// Runs TESSERA_BINARY with the arguments, through the shell.
Outcome Tessera(const std::string& arguments);

std::string ReadFile(const std::filesystem::path& path);

// One value of the store file, read with SQLite itself; nothing when absent.
std::optional<double> StoredInt(const std::filesystem::path& file, const char* key);
std::optional<double> StoredFloat(const std::filesystem::path& file, const char* key);

}  // namespace binary_run
