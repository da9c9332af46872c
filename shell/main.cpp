// Tessera: the one binary for playing, tests and tools.

#include "shell/app.h"
#include "shell/options.h"

int main(int argc, char** argv) {
  const shell::ParseResult parsed = shell::ParseOptions(argc, argv);
  if (parsed.exitCode >= 0) return parsed.exitCode;
  return shell::RunApp(parsed.options);
}
