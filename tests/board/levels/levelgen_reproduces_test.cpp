// The committed tables must be exactly what the generator writes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A path that cannot be opened yields an empty string, the same as an empty file, which is why the
// caller asserts that the committed file exists first.
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(Levelgen, RegeneratesTheCommittedTablesByteForByte) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tessera_levelgen_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    std::to_string(std::hash<std::string>{}(LEVELGEN_PATH)));
  // Files left by an aborted run would also be compared and counted, so the directory is emptied
  // first; a failed assertion below returns before the final cleanup.
  std::filesystem::remove_all(dir);
  const std::string command = std::string("\"") + LEVELGEN_PATH + "\" --out \"" + dir.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  // The loop follows the generator's output, so a table it no longer writes shows up only in this
  // count.
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const auto committed = std::filesystem::path(LEVELS_SOURCE_DIR) / entry.path().filename();
    ASSERT_TRUE(std::filesystem::exists(committed)) << committed;
    EXPECT_TRUE(Slurp(entry.path()) == Slurp(committed)) << entry.path().filename() << " differs; rerun levelgen --out board/levels";
    ++compared;
  }
  EXPECT_EQ(compared, 12);  // deftabs.h and the eleven tables
  std::filesystem::remove_all(dir);
}

}  // namespace
