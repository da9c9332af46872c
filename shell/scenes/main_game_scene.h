#pragma once
// The two game scenes: "MainGame1" (classic) and "MainGame2" (challenge) share
// one layout; the game screen reads the mode from the selection statics.

namespace core {
class Engine;
}

namespace shell {

inline constexpr const char* kClassicGameScene = "MainGame1";
inline constexpr const char* kChallengeGameScene = "MainGame2";

void BuildMainGame(core::Engine& engine);
void RegisterMainGameScenes(core::Engine& engine);

}  // namespace shell
