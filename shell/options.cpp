/*
 * Turns argv into a filled Options value through CLI11 and answers help, version, man page and
 * usage errors on the spot. ParseOptions registers the options, parses, then runs the checks left
 * to the shell: the text forms of size and uptime, and CheckDirectStartOptions on the whole
 * result. Each of these returns an empty string for success or the message to show, which is
 * thrown as a ValidationError so that it ends in the same handler as the library's own errors. The
 * outcome travels in exitCode: -1 to go on, 0 when answered, 2 for bad usage.
 */
#include "shell/options.h"

#include "shell/build_info.h"
#include "shell/direct_start.h"
#include "shell/man_page.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iostream>

#include "platform/core/engine.h"
#include "platform/core/number_text.h"

namespace shell {

namespace {

// "1280x720" -> width and height, each 64 to 16384.
std::string ParseSize(const std::string& text, Options& options) {
  const std::string usage = "--size takes WIDTHxHEIGHT, e.g. 1280x720; got \"" + text + "\"";
  // Splits at the first lower-case x; in "1280x720x2" the height part is "720x2", whose number
  // stops short of the end and is refused.
  const auto cross = text.find('x');
  if (cross == std::string::npos) return usage;
  int w = 0, h = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [wEnd, wError] = std::from_chars(begin, begin + cross, w);
  auto [hEnd, hError] = std::from_chars(begin + cross + 1, end, h);
  // Both numbers must use up their whole part, since from_chars stops quietly at the first foreign
  // character: "1280 x720" ends at the space, before the cross. A number too big for int sets an
  // error and gets the usage text as well.
  if (cross == 0 || wError != std::errc() || wEnd != begin + cross || hError != std::errc() || hEnd != end ||
      cross + 1 == text.size())
    return usage;
  // A minus sign does parse, so "-5x720" passes the form check and is turned away here with the
  // range message.
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return "--size must be 64 to 16384 pixels each way; got " + text;
  // Stored only once both sides have passed, so a refused text leaves the default 1280 by 720.
  options.width = w;
  options.height = h;
  return "";
}

// Seconds of uptime the engine clock starts at: a plain number, 0 up to the
// longest uptime the clock keeps exact.
std::string ParseUptime(const std::string& text, Options& options) {
  double seconds = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = core::ParseFloating(text.data(), end, seconds);
  // The finiteness test is needed beside the range: every comparison with NaN is false, so NaN
  // would slip through both bounds.
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(seconds) || seconds < 0 ||
      seconds > core::Engine::kLongestUptime)
    return "--uptime takes seconds from 0 to " + std::to_string(static_cast<long>(core::Engine::kLongestUptime)) +
           "; got \"" + text + "\"";
  options.uptime = seconds;
  return "";
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult result;
  Options& o = result.options;
  CLI::App app{"Tessera: a 3D tile-matching solitaire.", "tessera"};
  app.set_help_flag("-h,--help", "Show this help and exit");
  app.set_version_flag("--version", "tessera " + std::string(kVersion), "Print 'tessera VERSION' and exit");
  // CLI11 keeps references to its targets and writes to them during parse, so these locals and
  // result must outlive that call.
  std::string size;
  std::string uptime;
  bool manPage = false;
  // Validators describe themselves in the value name ("N:INT in [1 - 100]"); the
  // descriptions say the range instead, so help and man page show plain names.
  const auto range = [](long low, long high) { return CLI::Range(low, high).description(""); };
  app.add_flag("--headless", o.headless, "No window; fixed time step of 1/60 s");
  // The check runs on given values only, so the default of -1, run until quit, stands although it
  // lies outside the range.
  app.add_option("--frames", o.frames, "Stop after N frames, 1 to 100000000")->type_name("N")->check(range(1, 100000000));
  app.add_option("--script", o.script, "Play scripted input from FILE (see docs/scripts.md)")->type_name("FILE");
  app.add_option("--seed", o.seed, "Seed of the random source")->type_name("N");
  app.add_option("--prefs", o.prefs, "Preference store file (default $XDG_DATA_HOME/tessera/prefs.sqlite)")
      ->type_name("FILE");
  app.add_option("--settings", o.settings, "Settings file (default $XDG_CONFIG_HOME/tessera/settings.toml)")
      ->type_name("FILE");
  app.add_option("--size", size, "Window size for this run, WIDTHxHEIGHT (default: as the window was left, else 1280x720)")
      ->type_name("WxH");
  app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen for this run (F11 toggles)");
  app.add_option("--lang", o.lang, "Interface language, e.g. English or Chinese (default: from the locale)")
      ->type_name("NAME");
  app.add_option("--log", o.log, "Write the engine log to FILE instead of standard error")->type_name("FILE");
  app.add_option("--screenshot", o.screenshot, "Write a PNG of the window to FILE after the last frame")
      ->type_name("FILE");
  app.add_option("--bench-frames", o.benchFrames, "Run N frames (1 to 10000000) as fast as possible and print 'N frames, F fps', then the longest frame after the first")
      ->type_name("N")
      ->check(range(1, 10000000));
  app.add_flag("--dump-layouts", o.dumpLayouts, "Print every level layout, one per line, and exit");
  app.add_option("--board-autoplay", o.boardAutoplay,
                 "Play MODE[:FROM-TO] (classic or challenge) headless, one line per level, and exit")
      ->type_name("MODE[:FROM-TO]");
  app.add_option("--mode", o.mode,
                 "Start straight in a game of this mode: classic or challenge; or in the classic select: select")
      ->type_name("MODE");
  app.add_option("--level", o.level, "Level index of that game, from 0 (default 0)")->type_name("N");
  app.add_option("--page", o.page, "Page of the classic select to open with --mode select, from 0 (default 0)")
      ->type_name("N");
  app.add_option("--preview-levels", o.previewLevels,
                 "With --mode select: up to nine classic level indices, comma-separated, for the previews to show "
                 "instead of the page's (benchmarks, screenshots)")
      ->type_name("N,N,...");
  app.add_option("--theme", o.theme, "Face theme 0 to 3 for this run (default: the stored theme)")
      ->type_name("N")
      ->check(range(0, 3));
  app.add_flag("--continue", o.continueGame,
               "Go straight into the level left in play (the menu's Continue); the menu when there is none");
  app.add_flag("--demo", o.demo, "The game plays itself through taps, level after level");
  app.add_flag("--exit-after-finish", o.exitAfterFinish, "Exit with status 0 once the level's final panel shows");
  app.add_option("--uptime", uptime,
                 "Start the engine clock at SECONDS of uptime, to repeat a run as after a long one (default 0)")
      ->type_name("SECONDS");
  app.add_flag("--trace-play", o.tracePlay,
               "Log 'trace language NAME', 'trace scene NAME', 'trace button PATH X Y', 'trace faces ...' (a deal), 'trace pair X1 Y1 X2 Y2' "
               "(window pixels of a free pair) and 'trace tiles N' for test drivers");
  // Not listed in --help: the build writes the man page with it.
  app.add_flag("--help-man", manPage, "Print the manual page (roff) and exit")->group("");

  try {
    app.parse(argc, argv);
    // Answered before the shell's own checks, so a malformed --size beside --help-man does not
    // stop the page.
    if (manPage) {
      WriteManPage(app, std::cout);
      result.exitCode = 0;
      return result;
    }
    if (!size.empty()) {
      if (std::string error = ParseSize(size, o); !error.empty()) throw CLI::ValidationError(error);
    }
    // Goes by count, not by the text, so that an empty value is still handed to ParseUptime, which
    // refuses it.
    if (app.count("--uptime") > 0) {
      if (std::string error = ParseUptime(uptime, o); !error.empty()) throw CLI::ValidationError(error);
    }
    o.sizeGiven = !size.empty();
    // Zero is both a default and a legal value for seed, level and page; only the count tells
    // "--level 0" from no --level.
    o.seedGiven = app.count("--seed") > 0;
    o.levelGiven = app.count("--level") > 0;
    o.pageGiven = app.count("--page") > 0;
    // Comes after the given flags are set, because it receives them in o.
    if (std::string error = CheckDirectStartOptions(o); !error.empty()) throw CLI::ValidationError(error);
  } catch (const CLI::CallForHelp&) {
    // The help and version requests derive from ParseError, so their handlers must precede the
    // general one, which would report them as errors with status 2.
    std::cout << app.help();
    result.exitCode = 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << '\n';
    result.exitCode = 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "tessera: error: " << e.what() << "\nRun 'tessera --help' for the options.\n";
    // Options may be half filled by now, for instance a good size stored before a bad uptime, so
    // callers must look at exitCode first.
    result.exitCode = 2;
  }
  return result;
}

}  // namespace shell
