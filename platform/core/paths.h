#pragma once
// Per-user folders of the XDG base directory rules, with the game's subfolder.

#include <filesystem>

namespace core {

// $XDG_DATA_HOME/tessera, by default ~/.local/share/tessera.
std::filesystem::path UserDataDir();
// $XDG_CONFIG_HOME/tessera, by default ~/.config/tessera.
std::filesystem::path UserConfigDir();

}  // namespace core
