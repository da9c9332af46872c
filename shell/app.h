#pragma once
// Builds the engine and its services from the options, registers the game's
// content and runs the frame loop. Returns the process exit status.

#include "shell/options.h"

namespace shell {

int RunApp(const Options& options);

}  // namespace shell
