/*
 * Script text is parsed into steps, and a ScriptPlayer then turns those steps into input, clicks
 * and log lines on a headless engine. Parsing stops at a bad line and returns its message in
 * error. A step that parses but finds no target during play is noted in problems() instead, and
 * the test reads it afterwards. BeforeFrame must run ahead of the frame that should see its input,
 * so playing a script means alternating it with Step.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/script.h"
#include "platform/core/ui.h"
#include "tests/support/headless.h"

namespace {

TEST(Script, BadLinesNameFileLineAndProblem) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"wait 3\nfly 1 2\n", "s.txt:2: unknown step \"fly\""},
      {"tap 10\n", "s.txt:1: expected \"tap X Y\""},
      {"# c\n\ntap 10 abc\n", "s.txt:3: \"abc\" is not a number"},
      {"wait 0\n", "s.txt:1: frame count \"0\" is not 1 to 100000"},
      {"wait -2s\n", "s.txt:1: wait time \"-2s\" is not 0s to 36000s"},
      {"key Home\n", "s.txt:1: unknown key \"Home\" (PageUp, PageDown, Escape, Return, Space, F11, D, Left, Right, Up, Down, Tab, P, M, H, R, Z, Y, Other; Ctrl+ or Shift+ before one)"},
      {"key Ctrl+Ctrl+Z\n", "s.txt:1: unknown key \"Ctrl+Ctrl+Z\" (PageUp, PageDown, Escape, Return, Space, F11, D, Left, Right, Up, Down, Tab, P, M, H, R, Z, Y, Other; Ctrl+ or Shift+ before one)"},
      {"key Alt+Z\n", "s.txt:1: unknown key \"Alt+Z\" (PageUp, PageDown, Escape, Return, Space, F11, D, Left, Right, Up, Down, Tab, P, M, H, R, Z, Y, Other; Ctrl+ or Shift+ before one)"},
      {"key Ctrl+\n", "s.txt:1: unknown key \"Ctrl+\" (PageUp, PageDown, Escape, Return, Space, F11, D, Left, Right, Up, Down, Tab, P, M, H, R, Z, Y, Other; Ctrl+ or Shift+ before one)"},
      {"down 12 1 1\n", "s.txt:1: finger \"12\" is not 0 to 9"},
      {"tap nan 1\n", "s.txt:1: \"nan\" is not a number"},
      {"pinch 1 1 -5 3 4\n", "s.txt:1: pinch distances must not be negative"},
  };
  for (const auto& c : cases) EXPECT_EQ(core::ParseScript(c.text, "s.txt").error, c.error) << c.text;
  // A file that cannot be opened has no line to blame, so its message carries the path alone.
  EXPECT_EQ(core::LoadScript("/nonexistent/s.txt").error, "/nonexistent/s.txt: cannot open the script");
}

// Counts frames in which finger 0 is in each phase.
class TouchProbe : public core::Component {
 public:
  // Adds one string per frame, made of finger@x:phase for each touch and then the keys that went
  // down. A quiet frame adds an empty string, which keeps an entry's index equal to its frame
  // number.
  void OnFrame() override {
    const auto& input = engine().input();
    std::string frame;
    for (int i = 0; i < input.touchCount(); ++i) {
      const auto& t = input.GetTouch(i);
      frame += std::to_string(t.fingerId) + "@" + std::to_string(static_cast<int>(t.position.x)) + ":" +
               std::to_string(static_cast<int>(t.phase)) + " ";
    }
    if (input.GetKeyDown(core::Key::PageUp)) frame += "PageUp ";
    if (input.GetKeyDown(core::Key::Z, core::kCtrl)) frame += "Ctrl+Z ";
    if (input.GetKeyDown(core::Key::Z, core::kCtrl | core::kShift)) frame += "Ctrl+Shift+Z ";
    frames.push_back(frame);
  }
  std::vector<std::string> frames;
};

TEST(Script, GesturesBecomeTouchesFrameByFrame) {
  testing_support::Headless h;
  auto& probe = h.engine().CreateObject("probe").AddComponent<TouchProbe>();
  // The shortcut is written Shift+Ctrl+Z here and expected as Ctrl+Shift+Z below: modifiers are
  // combined as flags, so their order in the script does not matter.
  auto parsed = core::ParseScript(
      "tap 100 50\nwait 2\npan 200 100 220 100 2\nkey PageUp\nwait 1\nkey Shift+Ctrl+Z\nwait 1\nkey Ctrl+Z\nwait 1\n", "s");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  core::ScriptPlayer player(parsed.steps);
  while (player.BeforeFrame(h.engine())) h.Step();
  // The loop ends without a step once BeforeFrame returns false. This extra frame gives the last,
  // empty entry and shows that no key or finger stays down.
  h.Step();
  // Phases: 0 began, 1 moved, 2 stationary, 3 ended.
  const std::vector<std::string> expected = {
      "0@100:0 ", "0@100:3 ", "", "",                   // tap, then the wait
      "0@160:0 1@240:0 ", "0@170:1 1@250:1 ", "0@180:1 1@260:1 ", "0@180:3 1@260:3 ",  // pan
      "PageUp ", "Ctrl+Shift+Z ", "Ctrl+Z ", "",
  };
  EXPECT_EQ(probe.frames, expected);
}

class Clicked : public core::Component {
 public:
  void OnButtonCells(int n) { last = n; }
  // Starts at -1 so that the 3 seen later can only have come through the button's message.
  int last = -1;
  TESSERA_MESSAGES(Clicked, {"OnButtonCells", &Clicked::OnButtonCells})
};

TEST(Script, ClickReachesTheButtonAtAPathAndReportsMissingOnes) {
  testing_support::Headless h;
  auto& e = h.engine();
  auto& screen = e.CreateObject("Screen");
  auto& target = screen.AddComponent<Clicked>();
  auto& canvas = e.CreateObject("Canvas", &screen);
  canvas.AddComponent<core::Canvas>();
  auto& cell = e.CreateObject("Cell3", &canvas);
  cell.AddComponent<core::UiRect>();
  auto& button = cell.AddComponent<core::UiButton>();
  // The string must match a name listed in TESSERA_MESSAGES, and the 3 arrives as n.
  button.onClick = {&screen, "OnButtonCells", 3};
  auto parsed = core::ParseScript("click Screen/Canvas/Cell3\nclick Screen/Canvas/Cell9\n", "s");
  ASSERT_TRUE(parsed.ok());
  core::ScriptPlayer player(parsed.steps);
  // Clicks take no frame of their own: this single call runs both lines, and the engine is not
  // stepped at all.
  player.BeforeFrame(e);
  EXPECT_EQ(target.last, 3);
  ASSERT_EQ(player.problems().size(), 1u);
  EXPECT_EQ(player.problems()[0], "script line 2: no button at \"Screen/Canvas/Cell9\"");
}

// A window check finds overlaps from these lines: the widget's place for the
// screen as it is at that step, after a resize too, and a missing one named.
TEST(Script, RectLogsWhereTheWidgetIsForTheScreenAsItIsNow) {
  testing_support::Headless h({1000, 500});
  auto& e = h.engine();
  auto& canvasObject = e.CreateObject("Canvas");
  canvasObject.AddComponent<core::Canvas>().referenceResolution = {1000, 500};
  auto& rect = e.CreateObject("Box", &canvasObject).AddComponent<core::UiRect>();
  // With the pivot in the same corner, the box's bottom right lies at (1000 - 10, 20), so its left
  // edge is 990 - 100 = 890.
  rect.anchorMin = rect.anchorMax = {1, 0};  // bottom right
  rect.pivot = {1, 0};
  rect.anchoredPosition = {-10, 20};
  rect.sizeDelta = {100, 50};
  auto parsed = core::ParseScript("rect Canvas/Box\nwait 1\nrect Canvas/Box\nrect Canvas/None\n", "s");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  core::ScriptPlayer player(parsed.steps);
  player.BeforeFrame(e);
  EXPECT_TRUE(h.LogHas("rect Canvas/Box 890 20 100 50 in 1000 500"));
  // Twice the reference size gives a scale of 2: 2000 - 20 - 200 = 1780. No frame is stepped after
  // the resize, so the logged place cannot be left over from an earlier layout.
  h.backend().SetScreenSize({2000, 1000});
  player.BeforeFrame(e);
  player.BeforeFrame(e);
  EXPECT_TRUE(h.LogHas("rect Canvas/Box 1780 40 200 100 in 2000 1000"));
  ASSERT_EQ(player.problems().size(), 1u);
  EXPECT_EQ(player.problems()[0], "script line 4: no shown widget at \"Canvas/None\"");
}

}  // namespace
