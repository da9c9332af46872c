/*
 * Writes the manual page in roff, mixing fixed text with the options the command-line parser
 * knows, so that a new option appears without an edit here. Names, value types and descriptions
 * from the parser are escaped on the way out, while the fixed blocks are already roff and are
 * copied as they stand. The sections follow each other in one pass over the stream.
 */
#include "shell/man_page.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>
#include <string_view>

#include "shell/build_info.h"

namespace shell {

namespace {

// Text as roff reads it literally: backslashes and hyphens escaped, and no
// line taken for a request because it starts with a dot or a quote.
std::string Roff(std::string_view text) {
  // Works one character at a time, so the backslashes it adds are never escaped again: "--no-x"
  // becomes "\-\-no\-x".
  std::string out;
  bool lineStart = true;
  for (const char c : text) {
    // The prefix \& prints nothing but keeps the dot or quote from being first on the line. The
    // first character of the text counts as a line start too.
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
    // Set from the character just read, so descriptions of several lines are guarded on each line.
    lineStart = c == '\n';
  }
  return out;
}

void WriteOption(const CLI::Option& option, std::ostream& out) {
  out << ".TP\n";
  std::string names;
  // Short names come before long ones, with a comma between: -h and --help give "\fB\-h\fR,
  // \fB\-\-help\fR".
  for (const std::string& name : option.get_snames()) names += (names.empty() ? "" : ", ") + ("\\fB" + Roff("-" + name) + "\\fR");
  for (const std::string& name : option.get_lnames()) names += (names.empty() ? "" : ", ") + ("\\fB" + Roff("--" + name) + "\\fR");
  // .TP takes the next line as the entry's heading, so names and value type must stay on one line,
  // with the description starting on the following one.
  out << names;
  // Flags take no value and get no type after their names.
  if (option.get_items_expected_max() > 0) out << " \\fI" << Roff(option.get_type_name()) << "\\fR";
  out << '\n' << Roff(option.get_description()) << '\n';
}

// Everything but the options, in roff: what the program is, and where it keeps things.
constexpr std::string_view kDescription = R"(Tessera is a 3D tile-matching solitaire. Layered stacks of cube tiles stand on a 3D grid, each tile showing a picture. Turn, pan and zoom the camera around the stack, pick a free tile and then a free tile with the same picture, and the pair leaves the board. Clear the board to win the level. When no pair can be taken, the board deals the remaining tiles anew.
.PP
Without options the game opens its window. The other options serve tests and tools: a headless run with a fixed time step, scripted input, a fixed random seed.
)";

// This and the other fixed blocks do not pass through Roff(), so a line starting with a dot is a
// request. Each block must end with a line break, or the .SH written after it would not start a
// line.
constexpr std::string_view kControls = R"(.TP
.B Left mouse button
Pick a tile; hold and drag to turn the camera.
.TP
.B Right or middle button drag
Pan the camera.
.TP
.B Mouse wheel, Page Up, Page Down
Zoom.
.TP
.B Arrow keys, Tab
Move the focus ring: the arrows to the nearest free tile or button that way, Tab through the free tiles. They work on every screen.
.TP
.B Enter, Space
Pick the tile or press the button in the ring.
.TP
.B H, R
Hint, reshuffle.
.TP
.B P
Pause; any key or click goes on. Leaving the window pauses too.
.TP
.B M
Sound on or off; the choice is kept.
.TP
.B F11
Toggle fullscreen.
)";

constexpr std::string_view kFiles = R"(.TP
.I $XDG_DATA_HOME/tessera/prefs.sqlite
Records: best times, completion counts, challenge progress, the theme and the sound switch (default folder ~/.local/share/tessera).
.TP
.I $XDG_CONFIG_HOME/tessera/settings.toml
Optional settings (default folder ~/.config/tessera).
.TP
.I $XDG_CONFIG_HOME/tessera/window.toml
The window's size, position, maximised and fullscreen state as it was last left; written by the game.
.TP
.I PREFIX/share/tessera
The game's art once installed; in a build tree, the folder assets beside the program.
)";

// .BR switches between bold and roman with each argument, which sets the comma between the two
// names in roman.
constexpr std::string_view kEnvironment = R"(.TP
.B TESSERA_DATA_DIR
Folder of the game's art, instead of the one found beside the program.
.TP
.BR XDG_DATA_HOME ", " XDG_CONFIG_HOME
Where records and settings are kept, as above.
)";

constexpr std::string_view kExitStatus = R"(.TP
.B 0
The game was closed, or the run did what it was asked.
.TP
.B 1
The run failed: no window, no game data, a script step that failed.
.TP
.B 2
Bad options, a script or settings file that does not parse.
)";

}  // namespace

void WriteManPage(const CLI::App& app, std::ostream& out) {
  out << ".TH TESSERA 6 \"" << kReleaseDate << "\" \"tessera " << kVersion << "\" \"Games Manual\"\n";
  out << ".SH NAME\ntessera \\- " << kSummary << '\n';
  out << ".SH SYNOPSIS\n.B tessera\n[\\fIOPTION\\fR]...\n";
  out << ".SH DESCRIPTION\n" << kDescription << ".SH OPTIONS\n";
  // Options without a group are hidden from --help, so from the page too.
  for (const CLI::Option* option : app.get_options([](const CLI::Option* o) { return !o->get_group().empty(); }))
    WriteOption(*option, out);
  out << ".SH CONTROLS\n" << kControls;
  out << ".SH FILES\n" << kFiles;
  out << ".SH ENVIRONMENT\n" << kEnvironment;
  out << ".SH EXIT STATUS\n" << kExitStatus;
}

}  // namespace shell
