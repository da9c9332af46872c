// Any words as the command line (the input split at NUL bytes): the parser
// exits with 0 (help) or 2 (an error it printed), or hands back options that
// are all within their ranges. It never crashes or lets an exception out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "shell/options.h"

namespace {
// The parser prints help and errors; keep the fuzzer's output readable.
std::ostringstream discard;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::cout.rdbuf(discard.rdbuf());
  std::cerr.rdbuf(discard.rdbuf());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words{"tessera"};
  std::string word;
  for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  const shell::ParseResult parsed = shell::ParseOptions(static_cast<int>(words.size()), argv.data());
  discard.str("");
  if (parsed.exitCode == 0 || parsed.exitCode == 2) return 0;
  if (parsed.exitCode != -1) __builtin_trap();
  const shell::Options& o = parsed.options;
  if (o.width < 64 || o.width > 16384 || o.height < 64 || o.height > 16384) __builtin_trap();
  if (!std::isfinite(o.uptime) || o.uptime < 0 || o.uptime > core::Engine::kLongestUptime) __builtin_trap();
  if (o.frames != -1 && o.frames < 1) __builtin_trap();
  if (!o.mode.empty() && o.mode != "classic" && o.mode != "challenge") __builtin_trap();
  if (o.mode.empty() && (o.levelGiven || o.demo || o.exitAfterFinish || o.theme >= 0)) __builtin_trap();
  if (o.theme < -1 || o.theme > 3 || o.level < 0) __builtin_trap();
  discard.clear();
  return 0;
}
