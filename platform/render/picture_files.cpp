/*
 * Converts between PNG files and RGBA pictures through the stb libraries, whose function bodies
 * are compiled here; defining the implementation macros in another source too would clash at link
 * time.
 */
#include "platform/render/picture_files.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstddef>

namespace render {

bool ReadPng(const std::string& file, Picture& picture, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The last argument forces four channels, so the copy below counts 4 and not channels, which
  // holds the file's own number.
  stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    error = "cannot load " + file + ": " + stbi_failure_reason();
    return false;
  }
  picture.width = w;
  picture.height = h;
  picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return true;
}

bool WritePng(const std::string& file, const Picture& picture, std::string& error) {
  const std::size_t size = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
  // The writer reads height rows of width * 4 bytes, so 2 x 3 needs exactly 24.
  if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() != size) {
    error = "cannot write " + file + ": the picture is empty";
    return false;
  }
  if (stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4) == 0) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace render
