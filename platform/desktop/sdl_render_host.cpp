#include "platform/desktop/sdl_render_host.h"

#include <SDL.h>

#include "platform/desktop/freed_heap.h"

namespace desktop {

void SdlRenderHost::Log(const std::string& line) { SDL_Log("%s", line.c_str()); }

// A scene's leftovers (pictures the sweep freed) are given back.
void SdlRenderHost::ReturnFreedMemory() { ReturnFreedHeap(); }

}  // namespace desktop
