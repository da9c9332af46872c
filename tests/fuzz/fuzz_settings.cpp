// Any text as the settings file: the reader answers with settings or with an
// error that names the file, and never crashes or throws.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const shell::SettingsResult result = shell::ParseSettings(text, "fuzz.toml");
  if (!result.error.empty() && !result.error.starts_with("fuzz.toml")) __builtin_trap();
  return 0;
}
