#pragma once
// Where the game's baked art is: TESSERA_DATA_DIR when set, else beside the
// program in a build tree (<exe dir>/assets), else the installed copy
// (<exe dir>/../share/tessera), wherever the prefix is.

#include <filesystem>
#include <string>
#include <vector>

namespace shell {

struct DataDirResult {
  std::filesystem::path dir;  // empty: none found
  std::string error;          // one line naming where it looked; empty when found
};

// `override` is the value of TESSERA_DATA_DIR, null or empty when unset. A
// folder counts only when it holds the art the program draws first.
DataDirResult FindDataDir(const std::filesystem::path& exeDir, const char* override);

// The folder of the running program, from /proc/self/exe.
std::filesystem::path ExecutableDir();

}  // namespace shell
