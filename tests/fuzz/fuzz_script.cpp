// Any text as a script: the parser must answer with steps or a located error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const core::ScriptParseResult result = core::ParseScript(text, "fuzz.txt");
  if (!result.ok() && result.error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
  return 0;
}
