#pragma once
// The templates and materials the board loads by path: the tile "GemBox/GM_Base",
// the markers "MjboxMask" and "MjboxHint", the pick effect "Playing/MyShockwave"
// and the face materials of the four themes.
//
// The tile's root carries the box collider that the pick ray hits; its direct
// children "body" (mesh "tile") and "MFace" (mesh "tile_face") draw it, and
// every child whose name begins with 'M' shows the face on its first material.
// Markers and the effect carry no collider, so a pick can only ever hit a tile.

namespace core {
class Resources;
}

namespace tessera {

// The brief red plate on a tile that a wrong second pick did not match.
inline constexpr const char* kNoMatchTemplate = "MjboxNoMatch";

// Size of a tile, a little under the cell pitch so neighbours do not touch.
inline constexpr float kTileWidth = 0.25f, kTileHeight = 0.27f, kTileDepth = 0.11f;

// Adds the templates and the face materials (each with its image file, e.g.
// "Materials/Dimand/gm_01_00.png"). Plain stand-ins for the body and marker
// materials ("Tiles/Body", "Markers/Select", "Markers/Hint") are added only
// where the art has not registered them.
void RegisterBoardResources(core::Resources& resources);

}  // namespace tessera
