// The remembered window: the file read back as written, damaged or odd values
// dropped, values that no display can show any more dropped, and --size and
// --fullscreen choosing for one run without touching what is remembered.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "shell/window_state.h"

namespace shell {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WindowState and outside the unnamed one; failed comparisons then print a readable state. The
// position is printed only when hasPosition is set, so two states that differ only in an unused x
// or y print alike.
void PrintTo(const WindowState& s, std::ostream* out) {
  *out << s.width << "x" << s.height;
  if (s.hasPosition) *out << " at " << s.x << "," << s.y;
  *out << (s.maximized ? " maximized" : "") << (s.fullscreen ? " fullscreen" : "");
}

namespace {

namespace fs = std::filesystem;

class WindowStateFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name make the folder unique, so tests running at the same time
    // in separate processes do not share a file.
    dir = fs::temp_directory_path() / ("tessera-window-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left; a folder that is not
    // there is no error.
    fs::remove_all(dir);
    // Only the path is set here. The config folder is left uncreated so that a test can see
    // whether WriteWindowState makes it.
    path = dir / "config" / "window.toml";
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // a test reads it.
    std::ofstream(path) << text;
  }
  fs::path dir, path;
};

TEST_F(WindowStateFile, ReadsBackWhatItWrote) {
  // Between them the two states cover a negative x, a missing position, and each of the two flags
  // both on and off.
  const WindowState states[] = {
      {.width = 900, .height = 600, .hasPosition = true, .x = -20, .y = 1100, .maximized = true, .fullscreen = false},
      {.width = 1280, .height = 720, .hasPosition = false, .x = 0, .y = 0, .maximized = false, .fullscreen = true},
  };
  for (const WindowState& state : states) {
    std::string error;
    ASSERT_TRUE(WriteWindowState(path, state, error)) << error;  // makes the folder too
    const WindowStateRead read = ReadWindowState(path);
    EXPECT_EQ(read.warning, "");
    EXPECT_EQ(read.state, state);
  }
  // No file named window.toml.new may remain beside the real one after the writes.
  EXPECT_FALSE(fs::exists(path.string() + ".new"));
}

TEST_F(WindowStateFile, DropsWhatItCannotUse) {
  struct Case {
    const char* text;
    WindowState want;
    bool warns;
  };
  // Values are dropped one by one: in the fifth case fullscreen is the integer 1, not a boolean,
  // so it is ignored while 800 x 500 is kept. Only text that does not parse gives a warning.
  const Case cases[] = {
      {"width = 800\nheight = 500\nx = 5\ny = 6\nmaximized = true\n",
       {.width = 800, .height = 500, .hasPosition = true, .x = 5, .y = 6, .maximized = true}, false},
      {"width = 800\n", {}, false},                                  // a size needs both sides
      {"width = 10\nheight = 500\n", {}, false},                     // smaller than --size allows
      {"width = 800.5\nheight = \"500\"\nx = 3\n", {}, false},       // wrong types; x without y
      {"width = 800\nheight = 500\nfullscreen = 1\n", {.width = 800, .height = 500}, false},
      {"width = 800\nheight = [", {}, true},                         // does not parse
  };
  for (const Case& c : cases) {
    Write(c.text);
    const WindowStateRead read = ReadWindowState(path);
    EXPECT_EQ(read.state, c.want) << c.text;
    EXPECT_EQ(!read.warning.empty(), c.warns) << c.text << " -> " << read.warning;
  }
  // A file that is not there reads as the default state, without a warning.
  fs::remove(path);
  EXPECT_EQ(ReadWindowState(path).state, WindowState{});
  EXPECT_EQ(ReadWindowState(path).warning, "");
}

TEST(WindowStateFit, DropsWhatNoDisplayShows) {
  // A laptop panel and a larger screen to its right.
  const std::vector<ScreenRect> displays = {{0, 0, 1366, 768}, {1366, 0, 2560, 1440}};
  struct Case {
    const char* name;
    WindowState given, want;
  };
  const WindowState big{.width = 2000, .height = 1200, .hasPosition = true, .x = 1500, .y = 100};
  // Size and position are judged apart: 3000 is wider than the widest display, 2560, so that size
  // goes but its position stays. A window at x -700 and 800 wide still shows 100 columns, so it
  // stays. At y 800 a window spanning x 100 to 899 is below the first display's 768 rows and left
  // of the second, so its position goes.
  const Case cases[] = {
      {"fits the second display", big, big},
      {"larger than every display",
       {.width = 3000, .height = 1000, .hasPosition = true, .x = 100, .y = 100},
       {.hasPosition = true, .x = 100, .y = 100}},
      {"right of every display",
       {.width = 800, .height = 600, .hasPosition = true, .x = 4000, .y = 100}, {.width = 800, .height = 600}},
      {"top edge above the displays",
       {.width = 800, .height = 600, .hasPosition = true, .x = 100, .y = -40}, {.width = 800, .height = 600}},
      {"partly off to the left, top edge still to grab",
       {.width = 800, .height = 600, .hasPosition = true, .x = -700, .y = 10},
       {.width = 800, .height = 600, .hasPosition = true, .x = -700, .y = 10}},
      {"top edge in the last rows of the second display only",
       {.width = 800, .height = 600, .hasPosition = true, .x = 1400, .y = 1000},
       {.width = 800, .height = 600, .hasPosition = true, .x = 1400, .y = 1000}},
      {"below the first display, not on the second", 
       {.width = 800, .height = 600, .hasPosition = true, .x = 100, .y = 800}, {.width = 800, .height = 600}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitToDisplays(c.given, displays), c.want) << c.name;
  EXPECT_EQ(FitToDisplays(big, {}), big) << "no display list: nothing is judged";
}

TEST(WindowStatePlan, SizeAndFullscreenChooseForOneRun) {
  const std::vector<ScreenRect> displays = {{0, 0, 1920, 1080}};
  const WindowState remembered{.width = 900, .height = 600, .hasPosition = true, .x = 50, .y = 60, .maximized = true};
  struct Case {
    const char* name;
    bool sizeGiven, fullscreen;
    WindowState remembered, open;
    bool remember;
  };
  WindowState fullscreenOver = remembered;
  fullscreenOver.fullscreen = true;
  // Either switch turns remember off. --size also sets aside the remembered position and maximized
  // flag, while --fullscreen alone keeps both and only adds its own flag.
  const Case cases[] = {
      {"as left", false, false, remembered, remembered, true},
      {"nothing remembered", false, false, {}, {.width = 1280, .height = 720}, true},
      {"remembered size too large: the default, the place kept",
       false, false, {.width = 4000, .height = 600, .hasPosition = true, .x = 50, .y = 60},
       {.width = 1280, .height = 720, .hasPosition = true, .x = 50, .y = 60}, true},
      {"--size", true, false, remembered, {.width = 1000, .height = 700}, false},
      {"--size --fullscreen", true, true, remembered, {.width = 1000, .height = 700, .fullscreen = true}, false},
      {"--fullscreen over the remembered window", false, true, remembered, fullscreenOver, false},
  };
  for (const Case& c : cases) {
    Options options;
    if (c.sizeGiven) options.width = 1000, options.height = 700;
    options.sizeGiven = c.sizeGiven;
    options.fullscreen = c.fullscreen;
    const WindowPlan plan = PlanWindow(options, c.remembered, displays);
    EXPECT_EQ(plan.open, c.open) << c.name;
    EXPECT_EQ(plan.remember, c.remember) << c.name;
  }
  // A display smaller than the default size never leaves the window without one.
  EXPECT_EQ(PlanWindow(Options{}, {}, {{0, 0, 1024, 600}}).open, (WindowState{.width = 1280, .height = 720}));
}

TEST_F(WindowStateFile, KeeperWritesChangesOnly) {
  const WindowState stored{.width = 900, .height = 600};
  {
    // The keeper is told what is remembered, though no file exists yet, so a file appearing after
    // the next call could only come from a needless write.
    WindowStateKeeper keeper(path, stored);
    keeper.Changed(stored);
    EXPECT_FALSE(fs::exists(path)) << "nothing changed, nothing written";
    const WindowState moved{.width = 900, .height = 600, .hasPosition = true, .x = 10, .y = 20};
    keeper.Changed(moved);
    // Read while the keeper is still alive: the change has to be on disk when Changed returns, not
    // when the keeper is destroyed.
    EXPECT_EQ(ReadWindowState(path).state, moved);
    const WindowState resized{.width = 1000, .height = 650, .hasPosition = true, .x = 10, .y = 20, .maximized = true};
    keeper.Changed(resized);
    EXPECT_EQ(ReadWindowState(path).state, resized);
  }
  // A folder where the file should be: the game goes on, the state is not kept.
  fs::remove_all(path);
  // A folder at the file's own path makes the write fail; the test passes if Changed returns
  // normally and the folder is still there.
  fs::create_directories(path);
  WindowStateKeeper keeper(path, stored);
  keeper.Changed({.width = 700, .height = 500});
  EXPECT_TRUE(fs::is_directory(path));
}

}  // namespace
}  // namespace shell
