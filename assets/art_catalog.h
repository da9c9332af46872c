#pragma once
// The game's baked art as resource-store entries: UI sprites and the tile,
// marker and effect materials. Headless: it only records paths, so tests and
// headless runs may register it too.

#include <string_view>

namespace core {
class Resources;
}

namespace art {

void RegisterArt(core::Resources& resources);

// The finish-burst particle texture, relative to the asset root.
inline constexpr std::string_view kStar = "Effects/star.png";

}  // namespace art
