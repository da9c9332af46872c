#pragma once
// A screen that is not built yet: its title and a way back to the menu
// (the button or Escape), so no path of the scene chain ends nowhere.

namespace core {
class Engine;
}

namespace shell {

void BuildPlaceholderScreen(core::Engine& engine, const char* title, const char* backButton);

}  // namespace shell
