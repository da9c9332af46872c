#include "assets/art_catalog.h"

#include <string>

#include "platform/core/resources.h"

namespace art {

namespace {

struct SpriteEntry {
  const char* path;
  const char* file;
  float width, height;
  core::vec4 border;
};

// Sizes and borders match the recipes in assets/ui.
const SpriteEntry kSprites[] = {
    {"UI/TopBar", "UI/top_bar.png", 512, 128, {48, 40, 48, 40}},
    {"UI/Badge", "UI/badge.png", 64, 64, {}},
    {"UI/Button", "UI/button.png", 256, 96, {40, 40, 40, 40}},
    {"UI/ButtonPressed", "UI/button_pressed.png", 256, 96, {40, 40, 40, 40}},
    {"UI/ButtonHint", "UI/button_hint.png", 160, 160, {}},
    {"UI/ButtonHintPressed", "UI/button_hint_pressed.png", 160, 160, {}},
    {"UI/ButtonReshuffle", "UI/button_reshuffle.png", 160, 160, {}},
    {"UI/ButtonReshufflePressed", "UI/button_reshuffle_pressed.png", 160, 160, {}},
    {"UI/ButtonHome", "UI/button_home.png", 160, 160, {}},
    {"UI/ButtonHomePressed", "UI/button_home_pressed.png", 160, 160, {}},
    {"UI/ButtonNext", "UI/button_next.png", 160, 160, {}},
    {"UI/ButtonNextPressed", "UI/button_next_pressed.png", 160, 160, {}},
    {"UI/Panel", "UI/panel.png", 256, 256, {64, 64, 64, 64}},
    {"UI/Ribbon", "UI/ribbon.png", 512, 128, {}},
    {"UI/IconLevel", "UI/icon_level.png", 64, 64, {}},
    {"UI/IconTiles", "UI/icon_tiles.png", 64, 64, {}},
    {"UI/IconTime", "UI/icon_time.png", 64, 64, {}},
    {"Ads/Banner", "Ads/banner.png", 640, 100, {}},
    {"Ads/Interstitial", "Ads/interstitial.png", 540, 960, {}},
};

}  // namespace

void RegisterArt(core::Resources& resources) {
  for (const SpriteEntry& s : kSprites) {
    core::Sprite sprite;
    sprite.path = s.path;
    sprite.texture = s.file;
    sprite.size = {s.width, s.height};
    sprite.border = s.border;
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

  core::Material hint = select;
  hint.path = "Markers/Hint";
  hint.texture = "Effects/marker_hint.png";
  resources.AddMaterial(hint);
}

}  // namespace art
