/*
 * Whole engine frames run here to show who gets an event and what keeps running. Queued presses
 * are offered to an open advert and to the UI, and what neither claims reaches components as
 * touches. Canvases place their widgets from anchors and the screen size, so a Step is needed
 * before a widget's rectangle is read. The last tests hold the scene and compare frame counts and
 * the clock between objects that wait and objects that go on. The input test drives Input
 * directly, without engine frames.
 */
#include <gtest/gtest.h>

#include "platform/core/adverts.h"
#include "platform/core/engine.h"
#include "platform/core/particles.h"
#include "platform/core/ui.h"
#include "tests/support/headless.h"

namespace {

using core::vec2;
using core::vec4;
using testing_support::Headless;

// Counts what the engine delivers to a component. The tests compare these counters with the number
// of frames stepped, so one additional Step changes the expected values.
class Screen : public core::Component {
 public:
  void OnButtonHint() { ++hints; }
  void OnStart() override { started = true; }
  void OnFrame() override {
    ++frames;
    // Adds up touches over frames, so a tap that reaches the game counts twice: once when it
    // begins and once when it ends.
    touchesSeen += engine().input().touchCount();
  }
  void OnGui() override { ++guis; }
  int hints = 0;
  int touchesSeen = 0;
  int frames = 0, guis = 0;
  bool started = false;
  TESSERA_MESSAGES(Screen, {"OnButtonHint", &Screen::OnButtonHint})
};

struct UiFixture {
  // The screen matches the canvas's reference resolution, so the scale is 1 and layout units equal
  // pixels until a test resizes it.
  Headless h{{1080, 1920}};
  core::GameObject* canvas;
  core::GameObject* button;
  Screen* screen;
  UiFixture() {
    auto& e = h.engine();
    auto& root = e.CreateObject("MenuPanel");
    screen = &root.AddComponent<Screen>();
    canvas = &e.CreateObject("Canvas", &root);
    canvas->AddComponent<core::Canvas>().referenceResolution = {1080, 1920};
    button = &e.CreateObject("PbHint", canvas);
    auto& rect = button->AddComponent<core::UiRect>();
    // The button's top right corner lies 20 in from the screen's corner, at (1060, 1900). Its size
    // of 200 x 100 puts the bottom left at (860, 1800).
    rect.anchorMin = rect.anchorMax = {1, 1};  // top right corner
    rect.pivot = {1, 1};
    rect.anchoredPosition = {-20, -20};
    rect.sizeDelta = {200, 100};
    button->AddComponent<core::UiImage>();
    // The click is sent without an argument, to match OnButtonHint, which takes none.
    button->AddComponent<core::UiButton>().onClick = {&root, "OnButtonHint", std::nullopt};
  }
};

TEST(Ui, AnchorsPlaceWidgetsAndOffsetsSurviveRelayout) {
  UiFixture f;
  f.h.Step();
  auto* rect = f.button->GetComponent<core::UiRect>();
  EXPECT_EQ(rect->ScreenRect(), vec4(860, 1800, 200, 100));
  // Code lowers the widget by 30 px; a resize keeps that offset.
  f.button->transform().SetPosition(f.button->transform().position() + core::vec3(0, -30, 0));
  f.h.backend().SetScreenSize({2160, 3840});
  f.h.Step();
  EXPECT_FLOAT_EQ(f.canvas->GetComponent<core::Canvas>()->scaleFactor(), 2.0f);
  // At scale 2 the margins become 40 and the size 400 x 200, but the offset set by code stays 30
  // pixels: 3840 - 40 - 200 - 30 = 3570.
  EXPECT_EQ(rect->ScreenRect(), vec4(2160 - 40 - 400, 3840 - 40 - 200 - 30, 400, 200));
}

// A canvas that re-places its widgets for a new size does so before they are
// laid out, once per size, and the offsets code gave them for the old size go.
TEST(Ui, ACanvasThatReplacesItsWidgetsDropsOldOffsets) {
  UiFixture f;
  auto* canvas = f.canvas->GetComponent<core::Canvas>();
  auto* rect = f.button->GetComponent<core::UiRect>();
  int calls = 0;
  // Tells the canvas which size its widgets already fit, so the first frame does not call
  // onResize.
  canvas->shapedFor = {1080, 1920};
  canvas->onResize = [&](core::vec2 screen) {
    ++calls;
    // In landscape the button moves another 100 down, so a change of place can be told apart from
    // mere scaling.
    rect->anchoredPosition = {-20, -20 - (screen.x > screen.y ? 100.0f : 0.0f)};
  };
  f.h.Step();
  EXPECT_EQ(calls, 0) << "placed for this size already";
  f.button->transform().SetPosition(f.button->transform().position() + core::vec3(0, -30, 0));
  f.h.Step();
  EXPECT_EQ(rect->ScreenRect(), vec4(860, 1770, 200, 100)) << "kept while the size stays";
  f.h.backend().SetScreenSize({1920, 1080});
  // Two frames at the new size must still give one call, not one per frame.
  f.h.Step(2);
  EXPECT_EQ(calls, 1);
  const float k = canvas->scaleFactor();
  // Vertically the margin is now 120, which with the height of 100 makes 220. Across, 20 + 200
  // makes 220 as well. Both are scaled by k.
  EXPECT_EQ(rect->ScreenRect(), vec4(1920 - 220 * k, 1080 - 220 * k, 200 * k, 100 * k)) << "new place, no old offset";
}

TEST(Ui, PressOnAButtonBelongsToTheUiAndReleaseOverItClicks) {
  UiFixture f;
  f.h.Step();
  // This point is the middle of the button, which spans 860 to 1060 across and 1800 to 1900 up.
  f.h.Tap({960, 1850});
  EXPECT_EQ(f.screen->hints, 1);
  EXPECT_EQ(f.screen->touchesSeen, 0) << "the game never sees a press that landed on the UI";

  // Press on the button, slide off, release: no click.
  f.h.Touch(0, {960, 1850});
  // A frame must pass between press and move, or the pressed state could not be seen before the
  // finger slides off.
  f.h.Step();
  EXPECT_TRUE(f.button->GetComponent<core::UiButton>()->pressed());
  f.h.Move(0, {300, 300});
  f.h.Step();
  f.h.Lift(0);
  f.h.Step();
  EXPECT_EQ(f.screen->hints, 1);
  EXPECT_FALSE(f.button->GetComponent<core::UiButton>()->pressed());

  // Not interactable: the press goes to the game.
  f.button->GetComponent<core::UiButton>()->interactable = false;
  f.h.Tap({960, 1850});
  EXPECT_EQ(f.screen->hints, 1);
  // The tap lasts two frames, one for the press and one for the release, and the game now sees a
  // touch in both.
  EXPECT_EQ(f.screen->touchesSeen, 2);

  // A hidden panel takes no presses either.
  f.button->GetComponent<core::UiButton>()->interactable = true;
  // Hiding the canvas also hides the button below it, although the button itself is interactable
  // again.
  f.canvas->SetActive(false);
  f.h.Tap({960, 1850});
  EXPECT_EQ(f.screen->hints, 1);
}

TEST(Input, TouchPhasesAndAPressReleasedWithinOneFrame) {
  Headless h;
  auto& in = h.engine().input();
  in.FingerDown(0, {10, 10});
  in.FingerUp(0);  // both before the frame: the press is still seen first
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, core::TouchPhase::Began);
  // The release was queued together with the press but is held back for this frame, so a very
  // quick tap is not lost.
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, core::TouchPhase::Ended);
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);

  in.FingerDown(1, {0, 0});
  in.BeginFrame();
  in.FingerMove(1, {5, 3});
  in.FingerMove(1, {7, 4});
  in.KeyDown(core::Key::PageDown);
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, core::TouchPhase::Moved);
  // The delta covers the whole frame, from (0, 0) to (7, 4), not just the last move of (2, 1).
  EXPECT_EQ(in.GetTouch(0).deltaPosition, vec2(7, 4));
  EXPECT_TRUE(in.GetKeyDown(core::Key::PageDown));
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, core::TouchPhase::Stationary);
  EXPECT_FALSE(in.GetKeyDown(core::Key::PageDown)) << "a key is down for one frame";

  // A chord counts only with exactly its modifiers; the plain query sees any.
  in.KeyDown(core::Key::Z, core::kCtrl | core::kShift);
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown(core::Key::Z));
  EXPECT_TRUE(in.GetKeyDown(core::Key::Z, core::kCtrl | core::kShift));
  EXPECT_FALSE(in.GetKeyDown(core::Key::Z, core::kCtrl));
  // Asking for kNoMods means no modifier may be down, which differs from leaving the argument out.
  EXPECT_FALSE(in.GetKeyDown(core::Key::Z, core::kNoMods));
}

TEST(Particles, BurstLivesForItsLifetimeThenIsGone) {
  Headless h;
  auto& o = h.engine().CreateObject("Burst");
  auto& ps = o.AddComponent<core::ParticleSystem>();
  ps.startLifetime = 0.5f;
  ps.duration = 0.1f;
  ps.burstCount = 30;
  ps.sortingLayerName = "Effects";
  ps.sortingOrder = 3;
  // The whole burst comes out in the first frame, so all 30 particles can be counted at once.
  h.Step();
  EXPECT_EQ(ps.particles().size(), 30u);
  // This goes past both the 0.1 of emission and the 0.5 of lifetime. The system counts as finished
  // only when nothing is left to emit or show.
  h.StepSeconds(0.55f);
  EXPECT_TRUE(ps.particles().empty());
  EXPECT_FALSE(ps.alive());
}

// Stands in for an advertising service with a card open on demand, which
// takes every press while it is.
class HoldingAds : public core::AdService {
 public:
  bool holds = false;
  void SetAppPauseOnBackground(bool) override {}
  void Initialize(const std::string&) override {}
  // No test here asks this service for an advert, so returning null is enough.
  std::unique_ptr<core::BannerAd> CreateBanner(const std::string&, core::AdPosition) override { return nullptr; }
  std::unique_ptr<core::InterstitialAd> CreateInterstitial(const std::string&) override { return nullptr; }
  bool HoldsScreen() const override { return holds; }
  void HandleInput(core::Input& input, vec2) override {
    if (holds)
      for (const auto& event : input.pointerEvents())
        if (event.down) input.ClaimForUi(event.fingerId);
  }
};

TEST(Ui, WhileAnAdvertHoldsTheScreenTheSceneWaitsAndSurvivorsGoOn) {
  UiFixture f;
  core::Engine& e = f.h.engine();
  auto ads = std::make_unique<HoldingAds>();
  // The reference is taken before ownership passes to the engine, so the test can still switch the
  // hold on and off.
  HoldingAds& service = *ads;
  e.SetAdverts(std::move(ads));
  core::GameObject& bootObject = e.CreateObject("Boot");
  // An object kept across loads counts as a survivor and goes on running while an advert holds the
  // scene.
  e.KeepAcrossLoads(&bootObject);
  Screen& boot = bootObject.AddComponent<Screen>();
  f.h.Step();
  const float time = e.time();

  service.holds = true;
  Screen& late = e.CreateObject("Late").AddComponent<Screen>();
  e.Destroy(&e.CreateObject("Spark"), 0.05f);
  const vec2 onButton{960, 1850};
  f.h.Tap(onButton);
  f.h.Step(10);
  EXPECT_EQ(f.screen->frames, 1);
  EXPECT_EQ(f.screen->guis, 1);
  EXPECT_FALSE(late.started) << "nothing of the scene starts either";
  // One frame before the hold, two for the tap and ten more make 13, while the scene's own
  // component stays at 1.
  EXPECT_EQ(boot.frames, 13);
  EXPECT_EQ(boot.guis, 13);
  EXPECT_FLOAT_EQ(e.deltaTime(), f.h.dt()) << "survivors still get the frame time";
  EXPECT_EQ(e.time(), time) << "the scene's clock stands";
  EXPECT_NE(e.Find("Spark"), nullptr) << "a delayed destroy waits with it";
  EXPECT_EQ(f.screen->hints, 0);
  EXPECT_FALSE(f.button->GetComponent<core::UiButton>()->pressed());

  service.holds = false;
  f.h.Step();
  EXPECT_EQ(f.screen->frames, 2);
  EXPECT_TRUE(late.started);
  // The clock resumes where it stopped and gains a single frame. The held time is not made up
  // afterwards.
  EXPECT_FLOAT_EQ(e.time(), time + f.h.dt());
  EXPECT_EQ(f.screen->touchesSeen + boot.touchesSeen, 0) << "the card's press is nobody's touch";
}

}  // namespace

namespace {

// The game's own hold: the scene and its clock stand like under an advert,
// what was marked to run while held goes on, and a scene load lets go.
TEST(Ui, TheGamesHoldStandsTheSceneUntilLetGoOrTheSceneChanges) {
  UiFixture f;
  core::Engine& e = f.h.engine();
  core::GameObject& pauseObject = e.CreateObject("Pause");
  // This mark exempts the object from the hold without keeping it across scene loads.
  e.RunWhileHeld(&pauseObject);
  Screen& pause = pauseObject.AddComponent<Screen>();
  e.RegisterScene("Next", [](core::Engine&) {});
  f.h.Step();
  const float time = e.time();

  e.HoldScreen(true);
  EXPECT_EQ(f.screen->frames, 1) << "asked during a frame, the hold begins with the next one";
  f.h.Step(5);
  EXPECT_EQ(f.screen->frames, 1);
  // One frame before the hold and five during it.
  EXPECT_EQ(pause.frames, 6) << "marked to run while held";
  EXPECT_EQ(e.time(), time);

  e.HoldScreen(false);
  f.h.Step();
  EXPECT_EQ(f.screen->frames, 2);
  EXPECT_FLOAT_EQ(e.time(), time + f.h.dt());

  e.HoldScreen(true);
  // The load comes while the hold is still asked for. Without its release the new scene would
  // start frozen, with nothing in it to let go.
  e.LoadScene("Next");
  // The old scene's objects go with the load, so from here the test reads only the engine and no
  // longer f.screen or pause.
  f.h.Step(2);
  EXPECT_FALSE(e.holdAsked()) << "the hold belonged to the scene that went";
  EXPECT_FALSE(e.screenHeld());
}

}  // namespace
