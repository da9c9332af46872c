#pragma once
// Every scene of the game, registered by name from one list; one file per
// scene builds its objects (shell/scenes/<scene>_scene.cpp).

namespace core {
class Engine;
}

namespace shell {

void BuildBootScene(core::Engine& engine);
void BuildMenuScene(core::Engine& engine);
void BuildClassicSelectScene(core::Engine& engine);
void BuildChallengeLadderScene(core::Engine& engine);
void BuildMainGame(core::Engine& engine);  // "MainGame1" and "MainGame2" share it

// Registers the resources the scenes use and every scene by its name.
void RegisterAllScenes(core::Engine& engine);

}  // namespace shell
