/*
 * Builds the per-user data and config folder paths from the environment, without creating the
 * folders.
 */
#include "platform/core/paths.h"

#include <cstdlib>

namespace core {

namespace {
std::filesystem::path XdgDir(const char* variable, const char* homeRelative) {
  // A variable set to an empty string counts as unset.
  if (const char* xdg = std::getenv(variable); xdg && *xdg) return std::filesystem::path(xdg) / "tessera";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / homeRelative / "tessera";
  // Without HOME the path is relative to the working directory.
  return std::filesystem::path(".") / "tessera";
}
}  // namespace

std::filesystem::path UserDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path UserConfigDir() { return XdgDir("XDG_CONFIG_HOME", ".config"); }

}  // namespace core
