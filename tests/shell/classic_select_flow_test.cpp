// The classic select through the real binary, headless, driven by a script from
// boot: menu, classic select, pages both ways with wrap-around, an empty cell,
// a cell that starts a game, home back to the page it was picked from, exit
// and Escape back to the menu. Buttons are both clicked and pressed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/binary_run.h"

namespace {

namespace fs = std::filesystem;

// The lines of `log` that begin with one of the prefixes, in order.
std::vector<std::string> Lines(const std::string& log, const std::vector<std::string>& prefixes) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start < log.size()) {
    const std::size_t end = std::min(log.find('\n', start), log.size());
    const std::string line = log.substr(start, end - start);
    for (const std::string& p : prefixes)
      if (line.starts_with(p)) found.push_back(line);
    start = end + 1;
  }
  return found;
}

TEST(ClassicSelectFlow, MenuClassicSelectGameAndBack) {
  const fs::path dir = fs::temp_directory_path() / ("tessera-flow-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "flow.txt", log = dir / "log.txt";
  std::ofstream(script) << R"(wait 1s
press MenuPanel/Canvas/PbRandom
wait 0.5s
expect MenuPanel/Canvas/CellList/Cell8/Button
click MenuPanel/Canvas/PbLeft
wait 0.2s
press MenuPanel/Canvas/PbRight
wait 0.2s
press MenuPanel/Canvas/PbLeft
wait 0.2s
press MenuPanel/Canvas/CellList/Cell7/Button
wait 0.6s
expect MenuPanel/Canvas/CellList/Cell7/Button
press MenuPanel/Canvas/CellList/Cell6/Button
wait 1.5s
key Escape
wait 2s
expect MenuPanel/Canvas/PbHome
press MenuPanel/Canvas/PbHome
wait 0.5s
click MenuPanel/Canvas/CellList/Cell5/Button
wait 1.5s
key Escape
wait 2s
click MenuPanel/Canvas/PbHome
wait 0.5s
press MenuPanel/Canvas/PbExit
wait 0.5s
expect MenuPanel/Canvas/PbChallenge
click MenuPanel/Canvas/PbRandom
wait 0.5s
key Escape
wait 0.5s
expect MenuPanel/Canvas/PbChallenge
quit
)";
  const auto run = testing_support::RunProgram(TESSERA_BINARY, "--headless --seed 3 --prefs " + (dir / "prefs.sqlite").string() +
                                            " --script " + script.string() + " --log " + log.string());
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string text = testing_support::ReadFile(log);
  // The interstitial a cell opens is closed with Escape before the game goes on.
  // Left from page 0 wraps to 27 twice, so the right press between them went
  // from 27 back to 0. Slot 7 of page 27 is empty; slot 6 is level 249 (260
  // tiles), and after home slot 5 of the same page is level 248 (250 tiles).
  EXPECT_THAT(Lines(text, {"Clicked!", "sel Left", "OnButtonCells", "LA = ", "GUI Home", "Scene not found"}),
              ::testing::ElementsAre("Clicked!250 0", "sel Left27", "sel Left27", "OnButtonCells7", "OnButtonCells6",
                                     "LA = 260", "GUI Home 0", "Clicked!250 0", "OnButtonCells5", "LA = 250",
                                     "GUI Home 0", "Clicked!250 0", "Clicked!250 0"));
  fs::remove_all(dir);
}

}  // namespace
