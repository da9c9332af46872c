/*
 * Copies each row of the sprite table into the resource store as a sprite, then adds the tile body
 * material and the two marker materials.
 */
#include "assets/art_catalog.h"

#include <string>

#include "assets/sprite_table.h"
#include "platform/core/resources.h"

namespace art {

void RegisterArt(core::Resources& resources) {
  for (const SpriteEntry& s : SpriteTable()) {
    core::Sprite sprite;
    sprite.path = s.path;
    sprite.texture = s.file;
    sprite.size = {static_cast<float>(s.width), static_cast<float>(s.height)};
    sprite.border = core::vec4(s.border[0], s.border[1], s.border[2], s.border[3]);
    resources.AddSprite(std::move(sprite));
  }
  core::Material body;
  body.path = "Tiles/Body";
  resources.AddMaterial(body);

  core::Material select;
  select.path = "Markers/Select";
  select.texture = "Effects/marker_select.png";
  select.transparent = true;
  select.unlit = true;
  resources.AddMaterial(select);

  // Copied once select is complete, so the hint marker is transparent and unlit too; only path and
  // texture change.
  core::Material hint = select;
  hint.path = "Markers/Hint";
  hint.texture = "Effects/marker_hint.png";
  resources.AddMaterial(hint);
}

}  // namespace art
