#pragma once
// The command line of the tessera binary.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shell {

struct Options {
  bool headless = false;
  long frames = -1;  // -1: run until quit
  std::string script;
  std::uint64_t seed = 0;
  bool seedGiven = false;
  std::string prefs;  // empty: the default location
  std::string settings;  // empty: the default location
  int width = 1280;
  int height = 720;
  bool sizeGiven = false;  // --size: this run's window size, the remembered one left alone
  bool fullscreen = false;
  std::string lang;  // empty: from the locale
  std::string log;   // empty: standard error
  std::string screenshot;
  long benchFrames = 0;
  bool dumpLayouts = false;
  std::string boardAutoplay;  // MODE[:FROM-TO]; empty: off
  double uptime = 0;  // engine time at the first frame, seconds

  // Straight into a game or the classic select (shell/direct_start.h).
  std::string mode;  // "", "classic", "challenge" or "select"
  int level = 0;
  bool levelGiven = false;
  int page = 0;  // of the classic select
  bool pageGiven = false;
  std::string previewLevels;  // classic indices shown by the select's previews, "1,2,..."

  bool continueGame = false;  // --continue: the saved game, or the menu without one
  int theme = -1;  // -1: the stored theme
  bool demo = false;
  bool exitAfterFinish = false;
  bool tracePlay = false;  // log the hint pair's pixels and the tiles left
};

struct ParseResult {
  Options options;
  int exitCode = -1;  // >= 0: exit now with this status (help printed, or an error)
};

// Parses argv; prints help, the version, the man page or "error: ... (see --help)" itself.
ParseResult ParseOptions(int argc, char** argv);

}  // namespace shell
