#include "platform/desktop/render_host.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "platform/desktop/freed_heap.h"

namespace desktop {

void Log(const char* format, ...) {
  // Formatted whole first, so that a line is one write and lines of two threads do not mix.
  char line[1024];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(line, sizeof line - 1, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  const std::size_t size = std::min(static_cast<std::size_t>(length), sizeof line - 2);
  line[size] = '\n';
  std::fwrite(line, 1, size + 1, stderr);
}

void DesktopRenderHost::Log(const std::string& line) { desktop::Log("%s", line.c_str()); }

// A scene's leftovers (pictures the sweep freed) are given back.
void DesktopRenderHost::ReturnFreedMemory() { ReturnFreedHeap(); }

}  // namespace desktop
