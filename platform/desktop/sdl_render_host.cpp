#include "platform/desktop/sdl_render_host.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace desktop {

void SdlRenderHost::Log(const std::string& line) { SDL_Log("%s", line.c_str()); }

void SdlRenderHost::ReturnFreedMemory() {
#if defined(__GLIBC__)
  // glibc keeps freed heap for later allocations; a scene's leftovers are given back.
  malloc_trim(0);
#endif
}

}  // namespace desktop
