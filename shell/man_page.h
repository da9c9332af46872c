#pragma once
// The manual page tessera.6, written from the command line's own option list so
// that it always says what --help says.

#include <iosfwd>

namespace CLI {
class App;
}

namespace shell {

// Writes the page in roff (man macros) to `out`.
void WriteManPage(const CLI::App& app, std::ostream& out);

}  // namespace shell
