// The boot scene: the boot object alone; it opens the menu.

#include "platform/core/engine.h"
#include "shell/scenes/scene_list.h"
#include "shell/start_script.h"

namespace shell {

void BuildBootScene(core::Engine& engine) { engine.CreateObject("StartScript").AddComponent<tessera::StartScript>(); }

}  // namespace shell
