#pragma once
// The scenes screens load by name. Screens reach each other only through these
// names, so a screen never includes the screen it leads to.

namespace tessera::scenes {

inline constexpr const char* kBoot = "Boot";
inline constexpr const char* kMenu = "Menu";
inline constexpr const char* kClassicSelect = "Level";
inline constexpr const char* kChallengeLadder = "StepLevel";
inline constexpr const char* kClassicGame = "MainGame1";
inline constexpr const char* kChallengeGame = "MainGame2";

}  // namespace tessera::scenes
