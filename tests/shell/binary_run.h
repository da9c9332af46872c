#pragma once
// Runs the real tessera binary (its path comes from the build) and reads what
// it leaves behind.

#include <filesystem>
#include <string>

namespace testing_support {

struct Outcome {
  int status = -1;
  std::string output;  // standard output and error
};

// `arguments` as on a command line; the binary's path is put in front.
Outcome Tessera(const std::string& arguments);

std::string ReadFile(const std::filesystem::path& path);

}  // namespace testing_support
