// Touches and keys on the game screen: picks through the camera, one-finger
// turns, two-finger pans and pinches, Page Up and Page Down.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/make_cube.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "tests/play/play_fixture.h"

namespace play_test {
namespace {

using core::vec2;

// Gives the arguments in the order they were sent, so a test can check count, order and sign at
// once. Every call of the method must carry a float, since std::get throws on another type.
std::vector<float> Values(const Recorder& r, std::string_view method) {
  std::vector<float> values;
  for (const auto& m : r.Named(method)) values.push_back(std::get<float>(m.value));
  return values;
}

// Starts each test with the input already unlocked. The board and the camera record the messages
// they receive, and the tests compare those records instead of looking at tiles or camera
// positions.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { scene.StartPlaying(); }
  int Picks() const { return scene.board->Count("SeledObject"); }
  // Two fingers down one frame apart, as hands do, then armed.
  void TwoFingers(vec2 p0, vec2 p1) {
    scene.h.Touch(0, p0);
    scene.h.Step();
    scene.h.Touch(1, p1);
    scene.h.Step();
  }
  void MoveBoth(vec2 p0, vec2 p1) {
    // Both fingers move before the one step. With a frame between them, the game would see one
    // finger move alone and take a pan for a change of spread.
    scene.h.Move(0, p0);
    scene.h.Move(1, p1);
    scene.h.Step();
  }
  PlayScene scene;
};

TEST_F(InputTest, ATouchOnATilePicksInItsFirstFrameEvenIfItThenTurns) {
  scene.PlaceTarget("MJ:3:4:2:1");
  scene.h.Touch(0, scene.Middle());
  scene.h.Step();
  ASSERT_EQ(Picks(), 1);
  EXPECT_EQ(std::get<std::string>(scene.board->received.back().value), "MJ:3:4:2:1");
  // The finger slides 3 px a frame for 30 frames. Turning waits 0.15 s, about 9 frames, so well
  // over 10 turns remain, and none of this may pick again.
  for (int i = 1; i <= 30; ++i) {
    scene.h.Move(0, scene.Middle() + vec2(3.0f * i, 0));
    scene.h.Step();
  }
  EXPECT_EQ(Picks(), 1);
  EXPECT_GT(scene.camera->Count("CamRotX"), 10);
}

TEST_F(InputTest, MissesSendNothing) {
  struct {
    const char* name;
    float distance;
  } cases[] = {{nullptr, 0}, {"Xbox", 5}, {"MJ:1:1:1:0", 25}};
  // Each case fails for its own reason: nothing under the finger, an object whose name is not a
  // tile's, and a tile that is too far away.
  for (const auto& c : cases) {
    std::vector<core::GameObject*> placed;
    if (c.name) {
      scene.PlaceTarget(c.name);
      core::GameObject* o = scene.h.engine().Find(c.name);
      o->transform().SetPosition({0, 0, c.distance});
      placed.push_back(o);
    }
    scene.h.Tap(scene.Middle());
    scene.h.Step();
    EXPECT_EQ(Picks(), 0) << (c.name ? c.name : "empty space");
    // An object left at distance 5 would stand in front of the tile at 25, and the last case would
    // then pass for the wrong reason.
    for (auto* o : placed) scene.h.engine().Destroy(o);
  }
}

TEST(InputLock, TouchesWaitForTheClockAndAHeldFingerPicksOnUnlock) {
  PlayScene scene;
  scene.Start();
  scene.PlaceTarget("MJ:1:2:3:4");
  // The finger goes down during the lock and is never lifted. The pick must come in the very frame
  // that sets StartRunFlag, neither lost nor sent early.
  scene.h.Touch(0, scene.Middle());
  long unlockFrame = -1;
  scene.h.StepUntil([&] {
    if (scene.screen->StartRunFlag && unlockFrame < 0) unlockFrame = scene.h.engine().frameCount();
    return unlockFrame >= 0;
  });
  const auto picks = scene.board->Named("SeledObject");
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0].frame, unlockFrame);
  EXPECT_GE(scene.h.engine().time(), 1.9f);
}

TEST_F(InputTest, TurningFollowsTheFingerClampedAt60) {
  const vec2 p = scene.Middle();
  scene.h.Touch(0, p);
  // The finger rests here, so the wait passes and its position becomes the anchor without a turn
  // being sent.
  scene.h.StepSeconds(0.3f);  // past 0.15 s, and the anchor frame
  EXPECT_EQ(scene.camera->Count("CamRotX") + scene.camera->Count("CamRotY"), 0);
  scene.h.Move(0, p + vec2(100, 0));
  scene.h.Step();
  scene.h.Move(0, p + vec2(100, 100));
  scene.h.Step();
  // Each frame is measured from the finger's last position, not from the clamped distance: 100 to
  // 70 gives -30, with nothing carried over from the 40 px cut off before. The vertical sign is
  // turned round, so 30 up is sent as -30.
  scene.h.Move(0, p + vec2(70, 130));
  scene.h.Step();
  scene.h.Move(0, p + vec2(70.05f, 130.05f));  // below 0.1 px: nothing
  scene.h.Step();
  EXPECT_THAT(Values(*scene.camera, "CamRotX"), ::testing::ElementsAre(60.0f, -30.0f));
  EXPECT_THAT(Values(*scene.camera, "CamRotY"), ::testing::ElementsAre(-60.0f, -30.0f));
}

TEST_F(InputTest, LiftingOneFingerOfAPinchDoesNotPickAndTheOtherTurnsLater) {
  scene.PlaceTarget("MJ:1:2:3:4");
  TwoFingers(scene.Middle(), scene.Middle() + vec2(200, 0));
  ASSERT_EQ(Picks(), 1) << "the first finger picked";
  // The spread grows from 200 to 220 px, which is a zoom and must not count as a new touch for
  // picking.
  MoveBoth(scene.Middle() - vec2(10, 0), scene.Middle() + vec2(210, 0));
  EXPECT_EQ(scene.camera->Count("CamZoom"), 1);
  scene.h.Lift(1);
  scene.h.StepSeconds(0.1f);
  // No turn is sent yet, but the anchor follows the finger. The later move to 40 is therefore sent
  // as 20, not as the 50 px from where the pinch left it.
  scene.h.Move(0, scene.Middle() + vec2(20, 0));
  scene.h.Step();
  EXPECT_EQ(Picks(), 1);
  EXPECT_EQ(scene.camera->Count("CamRotX"), 0) << "not before 0.15 s";
  scene.h.StepSeconds(0.1f);
  scene.h.Move(0, scene.Middle() + vec2(40, 0));
  scene.h.Step();
  EXPECT_EQ(Picks(), 1);
  EXPECT_THAT(Values(*scene.camera, "CamRotX"), ::testing::ElementsAre(20.0f));
}

TEST_F(InputTest, TwoFingersPanAlongTheirAxisWithALowerThresholdToContinue) {
  // The fingers stay 80 px apart throughout, so no step can be read as a pinch.
  vec2 a{400, 300}, b{480, 300};
  TwoFingers(a, b);
  auto moveBy = [&](vec2 d) {
    a += d;
    b += d;
    MoveBoth(a, b);
  };
  // A move below the threshold leaves the anchors where they are, so slow movement adds up: 1.4
  // and then 0.6 make the 2 px that send the first step.
  moveBy({0, 1.4f});  // below 1.5: nothing yet
  EXPECT_EQ(scene.camera->Count("CamMoveY"), 0);
  moveBy({0, 0.6f});  // 2 px from the anchors
  moveBy({0, 0.2f});  // vertical threshold now 0.1
  moveBy({0, -0.5f});  // down needs 0.1 too, and sends
  // The values sent are fixed steps of 1.5, whatever the distance moved; only the sign follows the
  // fingers.
  EXPECT_THAT(Values(*scene.camera, "CamMoveY"), ::testing::ElementsAre(1.5f, 1.5f, -1.5f));
  moveBy({-2, 0});
  moveBy({-0.3f, 0});  // horizontal threshold now 0.2
  // The horizontal pan has ended the vertical one, so 1 px no longer passes, though 0.2 px did a
  // moment ago.
  moveBy({0, 1.0f});   // vertical back at 1.5
  moveBy({2.5f, 0});
  EXPECT_THAT(Values(*scene.camera, "CamMoveX"), ::testing::ElementsAre(-2.0f, -2.0f, 2.0f));
  EXPECT_EQ(scene.camera->Count("CamMoveY"), 3);
  EXPECT_EQ(scene.camera->Count("CamZoom"), 0);
}

TEST_F(InputTest, PinchZoomsBySpreadTimesOneAndAHalf) {
  vec2 a{400, 300}, b{600, 300};
  TwoFingers(a, b);
  MoveBoth(a - vec2(0.5f, 0), b + vec2(0.5f, 0));  // 1 px apart in total: g = 1.5
  EXPECT_EQ(scene.camera->Count("CamZoom"), 0);
  MoveBoth(a - vec2(1, 0), b + vec2(1, 0));  // 2 px from the anchors: g = 3
  // From 202 px apart to 160 is -42, and -42 * 1.5 = -63: the pinch has no clamp here, unlike the
  // turn.
  MoveBoth(a + vec2(20, 0), b - vec2(20, 0));  // opposite directions never pan
  const auto zooms = Values(*scene.camera, "CamZoom");
  ASSERT_EQ(zooms.size(), 2u);
  EXPECT_FLOAT_EQ(zooms[0], 3.0f);
  EXPECT_FLOAT_EQ(zooms[1], -63.0f);
  EXPECT_EQ(scene.camera->Count("CamMoveX") + scene.camera->Count("CamMoveY"), 0);
}

TEST(InputKeys, PageUpThenPageDownFromTheFirstFrameToAfterTheFinish) {
  PlayScene scene;
  // Pressed in the reverse order on purpose: both keys fall in the same frame, and Page Up's 15
  // must still be sent before Page Down's -15.
  scene.h.Key(core::Key::PageDown);
  scene.h.Key(core::Key::PageUp);
  scene.h.Key(core::Key::Escape);
  scene.Start();
  EXPECT_THAT(Values(*scene.camera, "CamZoom"), ::testing::ElementsAre(15.0f, -15.0f));
  scene.h.StepUntil([&] { return scene.screen->StartRunFlag; });
  // Ends the game by its flag. The keys must go on working in the state after the finish, which
  // the check of RunStep makes sure has been reached.
  tessera::MakeCube::FinalFlag = true;
  scene.h.StepSeconds(1.0f);
  ASSERT_EQ(scene.screen->RunStep, 10002);
  scene.h.Key(core::Key::PageDown);
  scene.h.Step();
  EXPECT_THAT(Values(*scene.camera, "CamZoom"), ::testing::ElementsAre(15.0f, -15.0f, -15.0f));
  EXPECT_EQ(scene.camera->received.size(), 5u) << "framing, and the keys; Escape does nothing";
}

}  // namespace
}  // namespace play_test
