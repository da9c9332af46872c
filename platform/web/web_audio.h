#pragma once
// The sound service in the browser: the baked WAVs of a folder of the data
// package, decoded and played by Web Audio, each by its file's stem as on the
// desktop. Browsers start sound only after the player's first press or key;
// sounds asked for before then are not heard.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/audio.h"

namespace web {

// Null with a reason when the browser has no Web Audio or the folder no sounds.
std::unique_ptr<core::Audio> OpenWebAudio(const std::filesystem::path& soundFolder, std::string& error);

}  // namespace web
