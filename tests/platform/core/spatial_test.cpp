/*
 * These tests fix the conventions that placing, aiming and picking rely on: left-handed axes with
 * +z forward, angles in degrees, and screen points measured from the bottom left. The transform
 * tests set a position or rotation and read back the result in world space. The camera tests send
 * world points to pixels and pixels back to rays, so the two directions check each other. Raycast
 * then uses such rays to find box colliders.
 */
#include <gtest/gtest.h>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/physics.h"
#include "tests/support/headless.h"

namespace {

using core::vec3;
using testing_support::Headless;

void ExpectNear(vec3 actual, vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
  Headless h;
  auto& camera = h.engine().CreateObject("Main Camera");
  struct Case {
    vec3 set, read;
  };
  // Angles read back wrapped into one turn: -30 becomes 330 and 370 becomes 10. One object serves
  // all rows, so setting angles must replace the earlier rotation, not add to it.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},       {{-30, 0, 0}, {330, 0, 0}},  {{30, 20, 0}, {30, 20, 0}},
      {{0, 180, 0}, {0, 180, 0}},   {{10, -45, 5}, {10, 315, 5}}, {{-60, 44, 0}, {300, 44, 0}},
      {{0, 370, 0}, {0, 10, 0}},    {{45, 300, 350}, {45, 300, 350}},
  };
  for (const auto& c : cases) {
    camera.transform().SetEulerAngles(c.set);
    ExpectNear(camera.transform().eulerAngles(), c.read, 1e-3f);
  }
}

TEST(Transform, AxesAreLeftHanded) {
  Headless h;
  auto& o = h.engine().CreateObject("o");
  o.transform().SetEulerAngles({0, 90, 0});
  ExpectNear(o.transform().forward(), {1, 0, 0});  // a positive yaw swings +z toward +x
  o.transform().SetEulerAngles({90, 0, 0});
  ExpectNear(o.transform().forward(), {0, -1, 0});  // a positive pitch looks down
}

TEST(Transform, OrbitTurnsPositionAndOrientationTogether) {
  Headless h;
  auto& cam = h.engine().CreateObject("cam");
  cam.transform().SetPosition({0, 0.1f, -4});
  // The camera starts 4 behind the centre. A quarter turn about +y carries its offset (0, 0, -4)
  // to (-4, 0, 0) and adds the same 90 degrees to its own yaw.
  cam.transform().RotateAround({0, 0.1f, 0}, {0, 1, 0}, 90);
  ExpectNear(cam.transform().position(), {-4, 0.1f, 0});
  ExpectNear(cam.transform().eulerAngles(), {0, 90, 0}, 1e-3f);
  // Still looking at the centre.
  ExpectNear(cam.transform().forward(), {1, 0, 0});
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
  Headless h;
  auto& o = h.engine().CreateObject("o");
  o.transform().SetPosition({1, 2, 3});
  o.transform().LookAt({1, 2, 10});
  ExpectNear(o.transform().forward(), {0, 0, 1});
  ExpectNear(o.transform().up(), {0, 1, 0});
  // From (1, 2, 3) the target lies at an offset of (3, -3, 0), so forward is that offset at length
  // 1. The turn made by the first LookAt must not carry over.
  o.transform().LookAt({4, -1, 3});
  ExpectNear(o.transform().forward(), glm::normalize(vec3(3, -3, 0)));
}

TEST(Transform, MoveTowardsNeverOvershootsAndMoveSelfUsesOwnAxes) {
  const vec3 target{1, 0, 0};
  ExpectNear(core::MoveTowards({0, 0, 0}, target, 0.25f), {0.25f, 0, 0});
  // A full step would reach 1.15, past the target at 1, so the move stops on the target.
  ExpectNear(core::MoveTowards({0.9f, 0, 0}, target, 0.25f), target);
  // Start and target coincide, so there is no direction to normalise. The exact comparison would
  // catch a division by zero length, which gives NaN.
  EXPECT_EQ(core::MoveTowards(target, target, 1.0f), target);
  // The tolerance for counting as equal lies between 9e-6 and 2e-5.
  EXPECT_TRUE(core::Approximately({0, 0, 0}, {0, 0, 9e-6f}));
  EXPECT_FALSE(core::Approximately({0, 0, 0}, {0, 0, 2e-5f}));

  Headless h;
  auto& o = h.engine().CreateObject("o");
  o.transform().SetEulerAngles({0, 90, 0});
  // After a yaw of 90 the object's own +z points along world +x, so moving 2 forward ends at (2,
  // 0, 0).
  o.transform().TranslateSelf({0, 0, 2});
  ExpectNear(o.transform().position(), {2, 0, 0});
}

TEST(Transform, ReparentKeepsWorldPosition) {
  Headless h;
  auto& mast = h.engine().CreateObject("MjMast");
  mast.transform().SetPosition({5, 1, 0});
  mast.transform().SetEulerAngles({0, 90, 0});
  auto& tile = h.engine().CreateObject("MJ:0:1:2:0");
  tile.transform().SetPosition({-0.78f, 1.244f, -1.885f});
  // The mast is both moved and turned, so the tile's local position has to be recomputed for its
  // world position to stay. Keeping the old local values would make the tile jump.
  tile.SetParent(&mast);
  ExpectNear(tile.transform().position(), {-0.78f, 1.244f, -1.885f});
  EXPECT_EQ(mast.children().front(), &tile);
  // Moving the parent by 1 along x now carries the tile with it: -0.78 + 1 = 0.22.
  mast.transform().SetPosition({6, 1, 0});
  ExpectNear(tile.transform().position(), {0.22f, 1.244f, -1.885f});
}

TEST(Camera, RayThroughScreenPointHitsNearestBoxWithinDistance) {
  Headless h({800, 600});
  auto& e = h.engine();
  auto& camObj = e.CreateObject("Main Camera");
  auto& camera = camObj.AddComponent<core::Camera>();
  camObj.transform().SetPosition({0, 0, -4});
  // The size is the full extent, so a box 0.11 deep reaches 0.055 to either side of its position.
  auto addBox = [&](const char* name, vec3 at) {
    auto& o = e.CreateObject(name);
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<core::BoxCollider>();
    box.size = {0.25f, 0.27f, 0.11f};
    return &o;
  };
  auto* front = addBox("MJ:1:4:4:1", {0, 0, 0});
  // This box stands 0.115 behind the front one, leaving a gap of 0.005. A ray through the centre
  // meets both, and only the nearer may be reported.
  addBox("MJ:0:4:4:0", {0, 0, 0.115f});
  auto* aside = addBox("MJ:2:6:4:0", {1.0f, 0.5f, 0.115f});
  const core::vec2 screen{800, 600};

  const core::vec2 centre = core::vec2(camera.WorldToScreenPoint({0, 0, 0}, screen));
  EXPECT_NEAR(centre.x, 400, 1e-3);
  EXPECT_NEAR(centre.y, 300, 1e-3);
  auto hit = core::Raycast(e, camera.ScreenPointToRay(centre, screen), 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, front);
  // Rays start on the near plane, 0.3 in front of the camera.
  EXPECT_NEAR(hit->distance, 4 - 0.3f - 0.055f, 1e-3);

  // Projecting a known point and casting back through its pixel shows that both conversions agree
  // away from the centre of the view too.
  const core::vec2 asidePixel = core::vec2(camera.WorldToScreenPoint({1.0f, 0.5f, 0.115f}, screen));
  hit = core::Raycast(e, camera.ScreenPointToRay(asidePixel, screen), 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, aside);

  // The front face is 3.645 from the start of the ray, just beyond the limit of 3.5.
  EXPECT_FALSE(core::Raycast(e, camera.ScreenPointToRay(centre, screen), 3.5f)) << "beyond the distance";
  EXPECT_FALSE(core::Raycast(e, camera.ScreenPointToRay({5, 5}, screen), 20)) << "empty space";
  front->SetActive(false);
  hit = core::Raycast(e, camera.ScreenPointToRay(centre, screen), 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "MJ:0:4:4:0") << "inactive objects are not hit";
}

TEST(Camera, ViewportMapsScreenPointsIntoItsRectangle) {
  Headless h({900, 900});
  auto& camObj = h.engine().CreateObject("Cam");
  auto& camera = camObj.AddComponent<core::Camera>();
  // The viewport is given in fractions of the screen. On 900 x 900 it covers 600 to 900 across and
  // 0 to 300 up, so its middle is the pixel (750, 150).
  camera.viewport = {2.0f / 3, 0, 1.0f / 3, 1.0f / 3};
  camObj.transform().SetPosition({0, 0, -3});
  const vec3 p = camera.WorldToScreenPoint({0, 0, 0}, {900, 900});
  EXPECT_NEAR(p.x, 750, 1e-3);
  EXPECT_NEAR(p.y, 150, 1e-3);
  // The third component is the depth in front of the camera, here 3 units.
  EXPECT_NEAR(p.z, 3, 1e-4);
  const core::Ray ray = camera.ScreenPointToRay({750, 150}, {900, 900});
  ExpectNear(ray.direction, {0, 0, 1});
}

// A shifted lens moves the image, not the camera: what lay in the middle of the
// view moves by the shift, the drawn image (the projection) agrees, and the ray
// through a pixel still finds the point drawn there.
TEST(Camera, LensShiftMovesTheImageAndPicksFollowIt) {
  Headless h({800, 600});
  auto& camObj = h.engine().CreateObject("Cam");
  auto& camera = camObj.AddComponent<core::Camera>();
  camObj.transform().SetPosition({0, 0, -3});
  camera.lensShift = {0.5f, -0.25f};
  const core::vec2 screen{800, 600};
  // One point lies on the camera's axis and the other is off it and farther away, so a shift that
  // wrongly varied with depth would show.
  for (const vec3 world : {vec3(0, 0, 0), vec3(0.7f, -0.4f, 1.0f)}) {
    const vec3 pixel = camera.WorldToScreenPoint(world, screen);
    // Dividing by w gives -1 to 1 across the view, which the next lines turn into pixels for
    // comparison.
    const glm::vec4 clip = camera.ProjectionMatrix(screen) * camera.ViewMatrix() * glm::vec4(world, 1.0f);
    EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 800, pixel.x, 1e-2);
    EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 600, pixel.y, 1e-2);
    const core::Ray ray = camera.ScreenPointToRay(core::vec2(pixel), screen);
    // The expected direction starts at the ray's origin, because rays begin on the near plane and
    // not at the camera's position.
    ExpectNear(ray.direction, glm::normalize(world - ray.origin));
  }
  const vec3 centre = camera.WorldToScreenPoint({0, 0, 0}, screen);
  // The shift is measured in half screens: 0.5 * 400 moves the centre from 400 to 600, and -0.25 *
  // 300 moves it from 300 to 225.
  EXPECT_NEAR(centre.x, 400 + 0.5f * 400, 1e-3);
  EXPECT_NEAR(centre.y, 300 - 0.25f * 300, 1e-3);
}

}  // namespace
