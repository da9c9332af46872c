// The camera rig: refusals while a move runs, the zoom budget, the pan step
// counters, the angle windows and what a move does to the camera.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "play/camera_proc.h"
#include "tests/support/headless.h"

namespace tessera {
namespace {

class CameraProcTest : public ::testing::Test {
 protected:
  // The target has to be set before the first step, because that step starts the rig and puts the
  // camera in its place. Each test therefore begins with a placed camera and no move running.
  CameraProcTest() {
    core::GameObject& centre = h.engine().CreateObject("MjMast");
    core::GameObject& camera = h.engine().CreateObject("Main Camera");
    rig = &camera.AddComponent<CameraProc>();
    rig->target = &centre;
    h.Step();  // starts the rig: it places the camera
  }
  core::Transform& transform() { return rig->gameObject().transform(); }

  testing_support::Headless h;
  CameraProc* rig = nullptr;
};

TEST_F(CameraProcTest, StartsInFrontOfTheBoardLookingAtIt) {
  EXPECT_TRUE(core::Approximately(transform().position(), {0, 0.1f, -4}));
  EXPECT_TRUE(core::Approximately(transform().eulerAngles(), {0, 0, 0}));
}

TEST_F(CameraProcTest, ZoomSpeedIsCappedAtSevenEachWay) {
  // The value is clamped to 7 either way, then scaled by 0.7 going in and 0.6 going out: 20
  // becomes 7 * 0.7 = 4.9, and -20 becomes -7 * 0.6 = -4.2.
  const struct {
    float val;
    float speed;
  } cases[] = {{20, 4.9f}, {-20, -4.2f}, {3, 2.1f}, {-3, -1.8f}, {0, 0}};
  float budget = 0;
  for (const auto& c : cases) {
    h.Step(3);  // the previous zoom step has run out
    rig->CamZoom(c.val);
    // CamZoomVal is the running sum of the speeds, not of the values passed in: 4.9, 0.7, 2.8,
    // 1.0, 1.0.
    budget += c.speed;
    EXPECT_FLOAT_EQ(rig->CamZoomIOSpeed, c.speed) << c.val;
    EXPECT_NEAR(rig->CamZoomVal, budget, 1e-5f) << c.val;
  }
}

TEST_F(CameraProcTest, ZoomBudgetRefusesInAtFiftyAndOutAtMinusEighty) {
  // The limit is checked before the step is added, so a budget just inside it may overshoot: 49.9
  // takes a full 4.9 and ends at 54.8. At a limit only the way back is open.
  const struct {
    float budget;
    float val;
    bool accepted;
  } cases[] = {{50, 5, false}, {50, -5, true}, {49.9f, 7, true}, {-80, -5, false}, {-80, 5, true}, {-79.9f, -7, true}};
  for (const auto& c : cases) {
    h.Step(3);
    rig->CamZoomVal = c.budget;
    rig->CamZoom(c.val);
    EXPECT_EQ(rig->CamZoomVal != c.budget, c.accepted) << c.budget << " " << c.val;
  }
}

TEST_F(CameraProcTest, GestureCommandsAreDroppedWhileTheirMoveRuns) {
  // Rotation speed is 1.8 times the value, so 10 gives 18 and -50 gives -90. The speed still being
  // 18 shows that the second command was dropped, not queued or blended.
  rig->CamRotX(10);
  h.StepSeconds(0.1f);
  rig->CamRotX(-50);
  EXPECT_FLOAT_EQ(rig->TargetXSpeed, 18.0f) << "dropped 0.1 s later";
  h.Step(10);
  rig->CamRotX(-50);
  EXPECT_FLOAT_EQ(rig->TargetXSpeed, -90.0f);

  // No step runs between the two calls, so the second meets a running move. It must leave the sum
  // and the counter alone too: 5 * 0.7 = 3.5 is counted once.
  rig->CamZoom(5);
  rig->CamZoom(5);
  EXPECT_FLOAT_EQ(rig->CamZoomVal, 3.5f);
  rig->CamMoveY(1.5f);
  rig->CamMoveY(1.5f);
  EXPECT_EQ(rig->CamMoveYCount, 1);
}

TEST_F(CameraProcTest, OpeningCommandsAreNeverRefusedAndReplaceTheMove) {
  rig->CamRotY(-20);
  rig->CamZoom(5);
  // Both calls arrive while a gesture move of their kind is running. They overwrite its speed and
  // set the time to 0.2 s; the zoom is doubled, -5.5 to -11, and still goes into the budget.
  rig->CamRotY1(-60);
  rig->CamZoom1(-5.5f);
  EXPECT_FLOAT_EQ(rig->TargetYSpeed, -108.0f);
  EXPECT_FLOAT_EQ(rig->CamRotYTime, 0.2f);
  EXPECT_FLOAT_EQ(rig->CamZoomIOSpeed, -11.0f);
  EXPECT_FLOAT_EQ(rig->CamZoomTime, 0.2f);
  EXPECT_FLOAT_EQ(rig->CamZoomVal, 3.5f - 11.0f);
}

TEST_F(CameraProcTest, PanCountersBoundTheSteps) {
  for (int i = 0; i < 31; ++i) {
    rig->CamMoveX(2);
    // One frame is enough for a pan step to run out; without it the next call would be refused as
    // still moving and would not be counted.
    h.Step();
  }
  EXPECT_EQ(rig->CamMoveXCount, 30) << "the 31st to the right is refused";
  rig->CamMoveX(-2);
  EXPECT_EQ(rig->CamMoveXCount, 29);
  h.Step();

  const core::vec3 before = transform().position();
  // The sign picks the direction and 0 falls on the left side, so the counter drops from 29 to 28
  // although the camera stays put.
  rig->CamMoveX(0);  // a step to the left that moves nothing
  h.Step(2);
  EXPECT_EQ(rig->CamMoveXCount, 28);
  EXPECT_TRUE(core::Approximately(transform().position(), before));

  for (int i = 0; i < 40; ++i) {
    rig->CamMoveY(-1.5f);
    h.Step();
  }
  EXPECT_EQ(rig->CamMoveYCount, -35);
}

TEST_F(CameraProcTest, MovesGoAlongTheCamerasOwnAxes) {
  const float dt = h.dt();
  core::vec3 p = transform().position();
  rig->CamMoveX(2);  // fingers right: the camera goes to its left
  h.Step();
  EXPECT_NEAR(transform().position().x, p.x - dt * 0.8f, 1e-5f);
  p = transform().position();
  rig->CamMoveY(1.5f);  // fingers up: the camera goes down
  h.Step();
  EXPECT_NEAR(transform().position().y, p.y - dt * 0.9f, 1e-5f);
  p = transform().position();
  rig->CamZoom1(-3);  // 0.2 s backwards at 6 units per second: 0.2 s in whole frames
  // Twenty frames outlast the move. Its length is a whole number of frames, and rounding in the
  // summed frame times may add a thirteenth, hence the two bounds.
  h.Step(20);
  const float back = p.z - transform().position().z;
  EXPECT_GE(back, 12 * dt * 6 - 1e-4f);
  EXPECT_LE(back, 13 * dt * 6 + 1e-4f);
}

TEST_F(CameraProcTest, OrbitKeepsTheDistanceToTheTarget) {
  const float distance = glm::length(transform().position());
  rig->CamRotX(20);
  h.Step(20);
  rig->CamRotY(-20);
  h.Step(20);
  EXPECT_NEAR(glm::length(transform().position()), distance, 1e-4f);
  EXPECT_GT(transform().eulerAngles().y, 1.0f);
  // Euler angles are read in 0 to 360, so a small negative pitch shows up just below 360.
  EXPECT_GT(transform().eulerAngles().x, 300.0f) << "a negative pitch looks up from below";
}

TEST_F(CameraProcTest, YawWindowAllowsOneFramePastTheEdgeThenOnlyBack) {
  // Turning the transform directly works because the rig judges the window by the camera's present
  // angle. From 44, a frame of about 1/60 s at 90 degrees per second ends near 45.5.
  transform().RotateAround({0, 0, 0}, core::kUp, 44);
  rig->CamRotX(50);  // 90 degrees per second
  h.Step();
  const float past = transform().eulerAngles().y;
  EXPECT_GT(past, 45.0f);
  h.Step(5);
  EXPECT_FLOAT_EQ(transform().eulerAngles().y, past);
  // Lets the blocked move run out first; a command given while it still runs would be dropped.
  h.Step(10);
  rig->CamRotX(-50);
  h.Step();
  EXPECT_LT(transform().eulerAngles().y, past);
}

TEST_F(CameraProcTest, PitchWindowMirrorsAtThreeFifteen) {
  // The lower edge of the window is 315, which is -45 read in 0 to 360. One frame down from 316
  // ends near 314.5.
  transform().RotateAround({0, 0, 0}, core::kRight, -44);  // 316
  rig->CamRotY(-50);
  h.Step();
  const float past = transform().eulerAngles().x;
  EXPECT_LT(past, 315.0f);
  h.Step(5);
  EXPECT_FLOAT_EQ(transform().eulerAngles().x, past);
  h.Step(10);
  rig->CamRotY(50);
  h.Step();
  EXPECT_GT(transform().eulerAngles().x, past);
}

}  // namespace
}  // namespace tessera
