#pragma once
// The sound service through SDL's audio: the baked WAVs of a folder, each
// played by its file's stem ("Sounds/pick.wav" is "pick"), mixed as they overlap.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/audio.h"

namespace desktop {

// Opens the default sound device and loads the sounds. Null with a reason when
// there is no device to open (no sound driver, none connected) or no sounds.
std::unique_ptr<core::Audio> OpenSdlAudio(const std::filesystem::path& soundFolder, std::string& error);

}  // namespace desktop
