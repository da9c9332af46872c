/*
 * Sends each of the renderer's log lines to standard error, flushed at once.
 */
#include "platform/web/web_render_host.h"

#include <iostream>

namespace web {

void WebRenderHost::Log(const std::string& line) { std::cerr << line << std::endl; }

}  // namespace web
