#pragma once
// Pictures decoded side by side. A board shows dozens of faces, each a PNG of
// its own, and decoding them one after another took most of the time of a
// level's first frame.

#include <string>
#include <vector>

#include "platform/render/render_host.h"

namespace render {

struct DecodedPicture {
  bool ok = false;
  Picture picture;
  std::string error;  // why not, when not ok
};

// Each of `paths` through host.LoadPicture, on up to `threads` threads (the
// calling one among them; where the platform has no threads, on it alone).
// The results come in the order of `paths`.
std::vector<DecodedPicture> DecodePictures(RenderHost& host, const std::vector<std::string>& paths, unsigned threads);
// The threads worth giving a batch: 2 where the machine has two cores or more,
// else 1, as where the platform has no threads.
unsigned DecodeThreads();

}  // namespace render
