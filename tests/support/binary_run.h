#pragma once
// Runs the real tessera binary (headless, with scripts) from a test and reads
// what it leaves behind: its output, its log and the values in its store file.
// Each test gets its own scratch folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

struct Outcome {
  int status = -1;
  std::string output;  // standard output and error
};

// `binary` followed by the arguments, through the shell; the arguments are
// the test's own text.
Outcome RunProgram(const std::string& binary, const std::string& arguments);
std::string ReadFile(const std::filesystem::path& path);
// One value of a store file, read with SQLite itself.
std::optional<double> StoredInt(const std::filesystem::path& store, const char* key);
std::optional<double> StoredFloat(const std::filesystem::path& store, const char* key);
// A text value; nothing when absent or while the file cannot be read.
std::optional<std::string> StoredText(const std::filesystem::path& store, const char* key);

// A scratch folder per test with a store file and a log file in it.
class BinaryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes a script file into the scratch folder and returns its path.
  std::filesystem::path Script(const std::string& name, const std::string& text) const;
  std::string Log() const { return ReadFile(log); }

  std::filesystem::path dir, store, log;
};

}  // namespace testing_support
