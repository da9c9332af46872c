#pragma once
// PNG files in and out with stb_image and stb_image_write: the baked art and
// the window icon are read with it, screenshots written.

#include <string>

#include "platform/render/render_host.h"

namespace render {

// RGBA whatever the file's pixel format; false with the file and the reason.
bool ReadPng(const std::string& file, Picture& picture, std::string& error);
// Opaque or not, as the picture's alpha says; false with the file when it cannot be written.
bool WritePng(const std::string& file, const Picture& picture, std::string& error);

}  // namespace render
