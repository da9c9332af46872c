/*
 * Runs a command through the shell with both output streams merged into one string, and reads
 * whole files back.
 */
#include "tests/shell/binary_run.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace testing_support {

Outcome Tessera(const std::string& arguments) {
  const std::string command = std::string(TESSERA_BINARY) + " " + arguments + " 2>&1";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int raw = pclose(pipe);
  // WEXITSTATUS means something only after a normal exit; other endings give -1, the same as a
  // pipe that never opened.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testing_support
