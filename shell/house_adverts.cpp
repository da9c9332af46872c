/*
 * Fills the option structure of the local advertising backend with three banners, three cards and
 * the two looks of the close button. Each entry pairs an art name with a size, a colour and a
 * text.
 */
#include "shell/house_adverts.h"

namespace shell {

namespace {

// One size serves all entries of a kind, so a change here reaches every banner, card or button
// state together.
constexpr core::vec2 kBannerArt{1280, 120};
constexpr core::vec2 kCardArt{720, 1080};
constexpr core::vec2 kCloseArt{96, 96};

}  // namespace

core::LocalAdOptions HouseAdverts(bool enabled) {
  core::LocalAdOptions options;
  // The flag is only passed on; the lists are filled even when it is false.
  options.enabled = enabled;
  // The labels stand in for the art until it is baked.
  options.banners = {
      {"Ads/BannerClassic", kBannerArt, {0.13f, 0.42f, 0.55f, 1.0f}, "CLASSIC  ·  250 levels, play any of them"},
      {"Ads/BannerChallenge", kBannerArt, {0.45f, 0.22f, 0.55f, 1.0f}, "CHALLENGE  ·  climb a ladder of 300 levels"},
      {"Ads/BannerThemes", kBannerArt, {0.16f, 0.48f, 0.33f, 1.0f}, "FOUR THEMES  ·  gems, fruit, oracle signs, plants"},
  };
  options.cards = {
      {"Ads/CardChallenge", kCardArt, {0.30f, 0.16f, 0.40f, 1.0f}, "TESSERA\n\nChallenge mode\n300 levels,\neach one opens the next"},
      {"Ads/CardThemes", kCardArt, {0.12f, 0.36f, 0.26f, 1.0f}, "TESSERA\n\nFour tile themes\nchoose yours\nin the menu"},
      {"Ads/CardTip", kCardArt, {0.12f, 0.30f, 0.42f, 1.0f}, "TIP\n\nStuck? The hint button\nmarks a pair\nyou can take"},
  };
  options.close = {"Ads/Close", kCloseArt, {0.12f, 0.12f, 0.15f, 0.9f}, "X"};
  options.closePressed = {"Ads/ClosePressed", kCloseArt, {0.32f, 0.32f, 0.38f, 1.0f}, "X"};
  return options;
}

}  // namespace shell
