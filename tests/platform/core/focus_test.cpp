// Keyboard focus: the arrows go to the nearest spot that way, Tab through the
// cycled spots in reading order, Enter presses; only buttons a press could
// reach are offered, a spot that goes hands the focus to its nearest, and a
// pointer press hides the ring.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/focus.h"
#include "platform/core/game_object.h"
#include "platform/core/ui.h"
#include "tests/support/headless.h"

namespace {

using core::FocusDirection;
using core::FocusSpot;
using core::vec2;
using core::vec4;

FocusSpot At(float x, float y) { return {nullptr, vec4(x - 10, y - 10, 20, 20), false}; }

TEST(Focus, ArrowsGoToTheNearestSpotThatWay) {
  // A plus around (100, 100): near ones straight off each side, and far ones.
  const std::vector<FocusSpot> spots = {At(160, 100), At(300, 100), At(100, 170), At(100, 40),
                                        At(40, 100),  At(115, 130), At(100, 400)};
  const struct {
    FocusDirection direction;
    vec2 from;
    int expected;
    const char* why;
  } cases[] = {
      {FocusDirection::Right, {100, 100}, 0, "straight ahead beats the nearer one off to the side"},
      {FocusDirection::Up, {100, 100}, 5, "within 45 degrees and nearest"},
      {FocusDirection::Down, {100, 100}, 3, "the only one below"},
      {FocusDirection::Left, {100, 100}, 4, "the only one to the left"},
      {FocusDirection::Left, {40, 100}, -1, "nothing further left"},
      {FocusDirection::Down, {300, 100}, 3, "outside the cone, but on that side"},
      {FocusDirection::Up, {100, 170}, 6, "far, but the only one above"},
  };
  for (const auto& c : cases) EXPECT_EQ(core::NearestInDirection(spots, c.from, c.direction), c.expected) << c.why;
}

class Presses : public core::Component {
 public:
  std::vector<int> clicked;
  void OnButtonCell(int n) { clicked.push_back(n); }
  TESSERA_MESSAGES(Presses, TESSERA_ON(Presses, OnButtonCell))
};

// Three buttons in a row on a 1000 x 600 screen, and a dialog that may cover the middle one.
struct FocusFixture {
  FocusFixture() {
    core::Engine& e = h.engine();
    core::GameObject& screen = e.CreateObject("Screen");
    presses = &screen.AddComponent<Presses>();
    focus = &screen.AddComponent<core::KeyboardFocus>();
    core::GameObject& canvas = e.CreateObject("Canvas", &e.CreateObject("Panel"));
    canvas.AddComponent<core::Canvas>().referenceResolution = {1000, 600};
    for (int i = 0; i < 3; ++i) buttons.push_back(&Widget(canvas, "Pb" + std::to_string(i), {200.0f + 300 * i, 300}));
    for (int i = 0; i < 3; ++i) buttons[i]->AddComponent<core::UiButton>().onClick = {&screen, "OnButtonCell", i};
    core::GameObject& top = e.CreateObject("Canvas", &e.CreateObject("Dialog"));
    top.AddComponent<core::Canvas>().referenceResolution = {1000, 600};
    top.GetComponent<core::Canvas>()->sortOrder = 5;
    dialog = &Widget(top, "Cover", {500, 300});
    dialog->GetComponent<core::UiImage>()->raycastTarget = true;
    dialog->parent()->parent()->SetActive(false);
    h.Step();
  }
  core::GameObject& Widget(core::GameObject& parent, const std::string& name, vec2 centre) {
    core::GameObject& o = h.engine().CreateObject(name, &parent);
    auto& rect = o.AddComponent<core::UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = centre - vec2(60, 40);
    rect.sizeDelta = {120, 80};
    o.AddComponent<core::UiImage>();
    return o;
  }
  void Key(core::Key key) {
    h.Key(key);
    h.Step();
  }
  int Focused() {
    for (int i = 0; i < 3; ++i)
      if (focus->focused() == buttons[static_cast<std::size_t>(i)]) return i;
    return -1;
  }

  testing_support::Headless h{{1000, 600}};
  Presses* presses = nullptr;
  core::KeyboardFocus* focus = nullptr;
  std::vector<core::GameObject*> buttons;
  core::GameObject* dialog = nullptr;
};

TEST(Focus, KeysMoveThroughTheButtonsAndPressThem) {
  FocusFixture f;
  EXPECT_EQ(f.Focused(), -1) << "no ring before a focus key";
  EXPECT_FALSE(f.h.engine().Find("FocusRing")->activeSelf());

  const struct {
    core::Key key;
    int focused;
    std::vector<int> clicked;
  } steps[] = {
      {core::Key::Return, 1, {}},     // the first key shows the ring in the middle, and presses nothing
      {core::Key::Right, 2, {}},      //
      {core::Key::Right, 2, {}},      // nothing further right
      {core::Key::Space, 2, {2}},     //
      {core::Key::Tab, 0, {2}},       // from the last round to the first
      {core::Key::Tab, 1, {2}},       //
      {core::Key::Return, 1, {2, 1}},  //
      {core::Key::Up, 1, {2, 1}},     // nothing above
  };
  for (const auto& s : steps) {
    f.Key(s.key);
    EXPECT_EQ(f.Focused(), s.focused) << "step " << (&s - steps);
    EXPECT_EQ(f.presses->clicked, s.clicked);
  }
  EXPECT_TRUE(f.h.engine().Find("FocusRing")->activeSelf());
}

TEST(Focus, ACoveredButtonIsNotOfferedAndAGoneOneHandsOnTheFocus) {
  FocusFixture f;
  f.Key(core::Key::Left);
  ASSERT_EQ(f.Focused(), 1);
  f.dialog->parent()->parent()->SetActive(true);
  f.h.Step();
  EXPECT_EQ(f.Focused(), 0) << "the middle one is under the dialog: the focus goes to its nearest";
  f.Key(core::Key::Right);
  EXPECT_EQ(f.Focused(), 2) << "and the arrows pass over it";
  f.Key(core::Key::Return);
  EXPECT_EQ(f.presses->clicked, std::vector<int>{2});

  f.h.Touch(0, {900, 100});
  f.h.Step();
  EXPECT_EQ(f.focus->focused(), nullptr) << "a pointer press hides the ring";
  EXPECT_FALSE(f.h.engine().Find("FocusRing")->activeSelf());
  f.h.Lift(0);
  f.Key(core::Key::Return);
  EXPECT_EQ(f.Focused(), 2) << "the next focus key shows it where it was";
  EXPECT_EQ(f.presses->clicked, std::vector<int>{2});
}

}  // namespace
