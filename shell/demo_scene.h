#pragma once
// A small scene that exercises the engine end to end (camera, ray-cast picks,
// a button, a label) until the game's own scenes are registered.

namespace core {
class Engine;
}

namespace shell {

inline constexpr const char* kDemoScene = "Demo";
void RegisterDemoScene(core::Engine& engine);

}  // namespace shell
