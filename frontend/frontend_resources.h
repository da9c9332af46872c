#pragma once
// What the front-end screens load by path: the preview block "Level/MjSmall",
// a plain lit block of the preview's cell pitch with no face, and its material.

namespace core {
class Resources;
}

namespace tessera {

inline constexpr const char* kPreviewTileTemplate = "Level/MjSmall";
inline constexpr const char* kPreviewTileMaterial = "Level/MjSmallBody";

// A little under the preview pitch (0.27, 0.27, 0.07), so neighbours show a seam.
inline constexpr float kPreviewTileWidth = 0.245f, kPreviewTileHeight = 0.245f, kPreviewTileDepth = 0.062f;

// Adds the template, and a plain ivory stand-in for its material where the art
// has not registered one.
void RegisterFrontendResources(core::Resources& resources);

}  // namespace tessera
