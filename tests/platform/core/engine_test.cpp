/*
 * Checks the engine's frame loop, scene loading, object lookup, clock and random draws, running
 * frames on demand through Headless. The lifecycle and scene tests attach Journal components that
 * append to a vector owned by the test, and most compare the whole vector, so a call that is
 * missing, extra or out of order fails. Within a step the order is starts, frames, GUI, then due
 * destroys and scene loads. The clock test repeats one measurement on a fresh engine and on aged
 * ones and demands equal results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "tests/support/headless.h"

namespace {

using testing_support::Headless;

// Writes "tag:event" for every lifecycle call into a shared journal.
class Journal : public core::Component {
 public:
  Journal(std::vector<std::string>& out, std::string tag) : out_(out), tag_(std::move(tag)) {}
  void OnCreate() override { out_.push_back(tag_ + ":create"); }
  void OnStart() override { out_.push_back(tag_ + ":start"); }
  void OnFrame() override {
    // Logged before the callback runs, so whatever the callback creates appears after this entry.
    out_.push_back(tag_ + ":frame");
    if (onFrame) onFrame();
  }
  void OnGui() override { out_.push_back(tag_ + ":gui"); }
  void OnDestroy() override { out_.push_back(tag_ + ":destroy"); }
  std::function<void()> onFrame;

 private:
  // A reference, not a copy: several journals share one vector, which is what makes their relative
  // order visible.
  std::vector<std::string>& out_;
  std::string tag_;
};

// OnCreate runs inside AddComponent, so C's create lands between the frames of A and B. Its start
// waits for the next step, where it comes before every frame call.
TEST(Lifecycle, CreateStartFrameGuiInOrderAndLateComersStartNextFrame) {
  std::vector<std::string> j;  // outlives the engine, whose teardown still writes to it
  Headless h;
  auto& a = h.engine().CreateObject("A").AddComponent<Journal>(j, "a");
  h.engine().CreateObject("B").AddComponent<Journal>(j, "b");
  bool created = false;
  a.onFrame = [&] {
    // A's callback runs in both steps; without this guard the second would add another C.
    if (created) return;
    created = true;
    h.engine().CreateObject("C").AddComponent<Journal>(j, "c");
  };
  h.Step();
  EXPECT_EQ(j, (std::vector<std::string>{"a:create", "b:create", "a:start", "b:start", "a:frame", "c:create", "b:frame",
                                          "a:gui", "b:gui"}));
  j.clear();
  h.Step();
  EXPECT_EQ(j, (std::vector<std::string>{"c:start", "a:frame", "b:frame", "c:frame", "a:gui", "b:gui", "c:gui"}));
}

TEST(Lifecycle, InactiveObjectsAreNotTickedAndStartWhenActivated) {
  std::vector<std::string> j;  // outlives the engine, whose teardown still writes to it
  Headless h;
  auto& parent = h.engine().CreateObject("Panel");
  auto& child = h.engine().CreateObject("Label", &parent);
  child.AddComponent<Journal>(j, "label");
  // Switching off the parent must silence the child too. The child was created while active, so
  // its create is already logged, but its start stays pending until the first active step.
  parent.SetActive(false);
  h.Step();
  EXPECT_EQ(j, std::vector<std::string>{"label:create"});
  parent.SetActive(true);
  h.Step();
  EXPECT_EQ(j, (std::vector<std::string>{"label:create", "label:start", "label:frame", "label:gui"}));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndDelayedDestroyWhenDue) {
  std::vector<std::string> j;
  Headless h;  // dt 1/60
  auto& now = h.engine().CreateObject("Now");
  now.AddComponent<Journal>(j, "now");
  auto& later = h.engine().CreateObject("Later");
  later.AddComponent<Journal>(j, "later");
  h.Step();
  h.engine().Destroy(&now);
  h.engine().Destroy(&later, 0.1f);
  EXPECT_EQ(h.engine().Find("Now"), nullptr) << "a destroyed object is no longer found";
  h.Step();
  EXPECT_EQ(h.engine().objectCount(), 1u);
  // 0.1 s is six frames of 1/60 s after the call.
  int frames = 1;
  // Counting begins at 1 because the step above already ran after the Destroy calls, so five more
  // make 6 × 1/60 = 0.1 s.
  while (h.engine().Find("Later")) {
    h.Step();
    ++frames;
  }
  EXPECT_EQ(frames, 6);
  // Counted while the engine still lives, so these entries come from Destroy and not from
  // teardown.
  EXPECT_EQ(std::count(j.begin(), j.end(), "later:destroy"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "now:destroy"), 1);
}

TEST(Scenes, LoadAtTheEndOfTheFrameKeepsOnlySurvivors) {
  std::vector<std::string> j;  // outlives the engine, whose teardown still writes to it
  Headless h;
  h.engine().RegisterScene("First", [&](core::Engine& e) {
    e.CreateObject("Boot").AddComponent<Journal>(j, "boot");
    e.CreateObject("MenuPanel").AddComponent<Journal>(j, "menu");
  });
  h.engine().RegisterScene("Second", [&](core::Engine& e) { e.CreateObject("Scripts").AddComponent<Journal>(j, "game"); });
  h.engine().StartFirstScene("First");
  h.engine().KeepAcrossLoads(h.engine().Find("Boot"));
  h.Step();
  j.clear();

  // Hooked up after the first step so that the load is requested in mid-frame, before MenuPanel
  // has had its turn.
  h.engine().Find("Boot")->GetComponent<Journal>()->onFrame = [&] { h.engine().LoadScene("Second"); };
  // Boot has no destroy entry because it was kept, and the new scene has no start entry because
  // starts wait for the next step.
  h.Step();
  // The frame finishes with the old scene; the new one is built after it.
  EXPECT_EQ(j, (std::vector<std::string>{"boot:frame", "menu:frame", "boot:gui", "menu:gui", "menu:destroy", "game:create"}));
  EXPECT_EQ(h.engine().sceneName(), "Second");
  EXPECT_NE(h.engine().Find("Boot"), nullptr);
  EXPECT_EQ(h.engine().Find("MenuPanel"), nullptr);
  EXPECT_NE(h.engine().Find("Scripts"), nullptr);
}

TEST(Scenes, UnknownSceneIsLoggedAndReported) {
  Headless h;
  std::string missing;
  h.engine().onMissingScene = [&](const std::string& name) { missing = name; };
  h.engine().CreateObject("Stay");
  h.engine().LoadScene("Level");
  h.Step();
  EXPECT_EQ(missing, "Level");
  EXPECT_TRUE(h.LogHas("Scene not found: Level"));
  EXPECT_NE(h.engine().Find("Stay"), nullptr) << "a failed load destroys nothing";
}

TEST(Find, ByNameAndByPath) {
  Headless h;
  auto& e = h.engine();
  auto& panel = e.CreateObject("MenuPanel");
  auto& canvas = e.CreateObject("Canvas", &panel);
  auto& level = e.CreateObject("LevelText", &canvas);
  auto& hint = e.CreateObject("PbHint", &canvas);
  auto& hintText = e.CreateObject("Text", &hint);
  // With two objects called Text, a path lookup that matched just the last name could return the
  // wrong one.
  e.CreateObject("Text");  // a root of the same name
  EXPECT_EQ(e.Find("MenuPanel/Canvas/LevelText"), &level);
  EXPECT_EQ(e.Find("MenuPanel/Canvas/PbHint/Text"), &hintText);
  EXPECT_EQ(e.Find("LevelText"), &level);
  EXPECT_EQ(e.Find("MenuPanel/Canvas/Nothing"), nullptr);
  EXPECT_EQ(e.Find("Canvas/LevelText"), nullptr) << "a path starts at a root";
  EXPECT_EQ(e.Find(""), nullptr);
  EXPECT_EQ(hintText.Path(), "MenuPanel/Canvas/PbHint/Text");
}

TEST(Time, EngineTimeIsTheSumOfFrameTimes) {
  Headless h({640, 480}, 1, 0.25f);
  h.Step(4);
  EXPECT_FLOAT_EQ(h.engine().time(), 1.0f);
  EXPECT_FLOAT_EQ(h.engine().deltaTime(), 0.25f);
  EXPECT_EQ(h.engine().frameCount(), 4);
}

// Spans measured by engine time, and delayed destroys, come out the same after
// weeks of uptime as at the start; a float clock stalls long before that.
TEST(Time, StaysExactAfterAMillionFramesAndAtALongUptime) {
  // Both values are differences, so they can be compared between engines of different age.
  struct Reading {
    double span;     // seconds over 3,660 frames (a minute's play)
    long destroyAt;  // frames until a 0.5 s delayed destroy is done
  };
  const auto measure = [](Headless& h) {
    core::Engine& e = h.engine();
    Reading r{};
    core::GameObject& doomed = e.CreateObject("Doomed");
    e.Destroy(&doomed, 0.5f);
    const long from = e.frameCount();
    while (e.Find("Doomed")) h.Step();
    r.destroyAt = e.frameCount() - from;
    const double start = e.timeAsDouble();
    h.Step(3660);
    r.span = e.timeAsDouble() - start;
    return r;
  };

  Headless fresh;
  const Reading atStart = measure(fresh);
  EXPECT_EQ(atStart.destroyAt, 30);
  // The tolerance covers the float frame time, which is slightly more than 1/60 s: about 3e-6 s
  // over 3,660 frames.
  EXPECT_NEAR(atStart.span, 61.0, 1e-5);

  Headless longRun;
  constexpr long kSteps = 1'200'000;  // 20,000 s, five and a half hours
  longRun.Step(kSteps);
  // Expected time is built from the real dt, since over 1.2 million frames its rounding alone adds
  // about 1e-3 s to 20,000.
  EXPECT_NEAR(longRun.engine().timeAsDouble(), kSteps * static_cast<double>(longRun.dt()), 1e-3);
  EXPECT_NEAR(longRun.engine().time(), 20000.0f, 0.01f);
  const Reading afterMillion = measure(longRun);
  EXPECT_EQ(afterMillion.destroyAt, atStart.destroyAt);
  // Exact equality on purpose: a tolerance would hide rounding that grows with uptime.
  EXPECT_EQ(afterMillion.span, atStart.span);

  // From 524,288 s a float moves in steps of 1/16 s, so adding 1/60 s would change nothing.
  // Starting 3,600 s below the limit leaves room for the 61.5 s that measure runs.
  for (const double uptime : {500000.0, core::Engine::kLongestUptime - 3600}) {
    Headless h;
    h.engine().SetUptime(uptime);
    EXPECT_EQ(h.engine().timeAsDouble(), uptime);
    const Reading later = measure(h);
    EXPECT_EQ(later.destroyAt, atStart.destroyAt) << uptime;
    EXPECT_EQ(later.span, atStart.span) << uptime;
  }
}

// Integer ranges exclude their upper end, so 0 to 34 gives 0 to 33, while float ranges may reach
// it. Empty or reversed ranges return the first argument.
TEST(Random, RangesAndSeeding) {
  core::Random r(42);
  bool sawMin = false, sawMaxMinusOne = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(0, 34);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 34);
    sawMin |= v == 0;
    sawMaxMinusOne |= v == 33;
    const float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  EXPECT_EQ(r.Range(0, 0), 0) << "empty range yields its start";
  EXPECT_EQ(r.Range(5, 3), 5);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
  core::Random a(7), b(7);
  // Draws alternate between the two generators, so state shared between them would break the
  // match.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

// The mapping from the generator to a range is ours, so these draws are the
// same with every standard library; a change here changes every seeded game.
TEST(Random, SeedOneDrawsTheSameEverywhere) {
  core::Random r(1);
  std::vector<int> faces;
  for (int i = 0; i < 6; ++i) faces.push_back(r.Range(0, 34));
  EXPECT_EQ(faces, (std::vector<int>{26, 32, 2, 32, 6, 17}));
  std::vector<float> times;
  // These continue the same generator after the six integer draws; adding or removing a draw above
  // changes them.
  for (int i = 0; i < 4; ++i) times.push_back(r.Range(0.0f, 0.25f));
  EXPECT_EQ(times, (std::vector<float>{0.0371881425f, 0.10585396f, 0.113523439f, 0.189234272f}));
  std::vector<int> wide;
  // The span of 4,000,000,000 does not fit in a 32-bit int, so this catches a width computed in
  // int.
  for (int i = 0; i < 3; ++i) wide.push_back(r.Range(-2000000000, 2000000000));
  EXPECT_EQ(wide, (std::vector<int>{-261076224, 1308065563, -1213197723}));
}

}  // namespace
