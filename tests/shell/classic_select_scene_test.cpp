// The scene "Level" as built for the binary: every path the screen and its
// previews look up, the buttons' wiring, and nine viewports that sit inside
// their cells, apart and below the banner strip on wide and tall screens.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/level_script.h"
#include "frontend/quick_show_proc.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ui.h"
#include "progress/scene_names.h"
#include "shell/scenes/scene_list.h"
#include "tests/support/headless.h"

namespace {

using tessera::LevelScript;

// Starts the select scene at a given window size. Scenes are registered before the start, and one
// frame runs before the screen is looked up. The engine owns what `screen` points to, so the
// pointer is good only as long as `h` lives.
struct SelectScene {
  explicit SelectScene(core::vec2 size = {1280, 720}) : h(size) {
    shell::RegisterAllScenes(h.engine());
    h.engine().StartFirstScene(tessera::scenes::kClassicSelect);
    h.Step();
    screen = h.engine().Find("LevelScript")->GetComponent<LevelScript>();
  }
  // In pixels: x, y, width, height, with y growing upwards. The path must name an object with a
  // UiRect, as neither lookup is checked for null.
  core::vec4 Rect(const std::string& path) { return h.engine().Find(path)->GetComponent<core::UiRect>()->ScreenRect(); }
  testing_support::Headless h;
  LevelScript* screen = nullptr;
};

std::string Cell(int k) { return std::string(LevelScript::kCellList) + std::to_string(k); }

// Each edge may stick out by half a pixel, so rounding doesn't fail a tight fit: a right edge at
// 100.4 passes in a box ending at 100, one at 100.6 does not.
bool Inside(core::vec4 inner, core::vec4 outer) {
  const float slack = 0.5f;
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.z <= outer.x + outer.z + slack &&
         inner.y + inner.w <= outer.y + outer.w + slack;
}
// Two boxes are apart once one ends before the other begins on either axis. An overlap of up to
// half a pixel still passes, so neighbours may share an edge.
bool Apart(core::vec4 a, core::vec4 b) {
  return a.x + a.z <= b.x + 0.5f || b.x + b.z <= a.x + 0.5f || a.y + a.w <= b.y + 0.5f || b.y + b.w <= a.y + 0.5f;
}

TEST(ClassicSelectScene, HoldsEveryPathAndWiresTheButtons) {
  SelectScene scene;
  core::Engine& e = scene.h.engine();
  ASSERT_NE(scene.screen, nullptr);
  core::GameObject* mast = e.Find("MjMast");
  ASSERT_NE(mast, nullptr);
  for (int k = 0; k < LevelScript::CamMax; ++k) {
    SCOPED_TRACE(k);
    core::GameObject* camera = e.Find(LevelScript::CameraName(k));
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetComponent<core::Camera>(), nullptr);
    auto* preview = camera->GetComponent<tessera::QuickShowProc>();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->target, nullptr);
    EXPECT_EQ(preview->MjMast, mast);
    // The screen reaches its cameras and captions through its own arrays, so slot k must hold the
    // very object that the name lookup finds.
    EXPECT_EQ(scene.screen->LCamManager[static_cast<std::size_t>(k)], camera);
    EXPECT_NE(scene.screen->CamLevelText[static_cast<std::size_t>(k)], nullptr);
    core::GameObject* tap = e.Find(Cell(k) + "/Button");
    ASSERT_NE(tap, nullptr);
    auto* button = tap->GetComponent<core::UiButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->onClick.method, "OnButtonCells");
    // The nine cells share one handler and differ only in this argument; a wrong number would open
    // another cell's level.
    EXPECT_EQ(button->onClick.argument, k);
    EXPECT_EQ(button->onClick.target, &scene.screen->gameObject());
  }
  const struct {
    const char* path;
    const char* method;
  } buttons[] = {{"MenuPanel/Canvas/PbLeft", "OnButtonLeft"},
                 {"MenuPanel/Canvas/PbRight", "OnButtonRight"},
                 {"MenuPanel/Canvas/PbRandom", "OnButtonRandom"},
                 {"MenuPanel/Canvas/PbExit", "OnButtonExit"}};
  for (const auto& b : buttons) {
    core::GameObject* o = e.Find(b.path);
    ASSERT_NE(o, nullptr) << b.path;
    auto* button = o->GetComponent<core::UiButton>();
    ASSERT_NE(button, nullptr) << b.path;
    EXPECT_EQ(button->onClick.method, b.method) << b.path;
    EXPECT_EQ(button->onClick.target, &scene.screen->gameObject()) << b.path;
  }
  // The first page arrives after the short wait, in every preview.
  scene.h.StepSeconds(0.3f);
  // Idle shows that the wait has ended and the page is set; the tile counts are read only after
  // that.
  EXPECT_EQ(scene.screen->RunStep, LevelScript::kStepIdle);
  for (int k = 0; k < LevelScript::CamMax; ++k)
    EXPECT_GT(e.Find(LevelScript::CameraName(k))->GetComponent<tessera::QuickShowProc>()->tileCount(), 0) << k;
}

TEST(ClassicSelectScene, ViewportsSitInTheirCellsApartAndBelowTheBannerOnWideAndTallScreens) {
  for (const core::vec2 size : {core::vec2{1280, 720}, core::vec2{1920, 1080}, core::vec2{1024, 1024},
                                core::vec2{720, 1280}, core::vec2{720, 1560}, core::vec2{1080, 2340}}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    SelectScene scene(size);
    scene.h.Step();
    core::Engine& e = scene.h.engine();
    // A square window counts as wide: 1024x1024 is scaled by its height.
    const bool tall = size.x < size.y;
    // The banner's strip: 120 of a 1080-high wide canvas, as much of the height on a tall one.
    const float scale = tall ? size.x / 1080.0f : size.y / 1080.0f;
    // At 1280x720 the scale is 2/3 and the strip 80 px, leaving 640 below it. At 720x1280 the
    // scale is also 2/3, but the strip is 120 * 1920 / 1080 * 2/3, about 142 px, leaving about
    // 1138.
    const float strip = scale * (tall ? 120.0f * 1920.0f / 1080.0f : 120.0f);
    // With y counted from the bottom, taking the strip off the height cuts it from the top.
    const core::vec4 below{0, 0, size.x, size.y - strip};

    // Gathers the cells first, then the buttons and the title, for the pairwise check at the end.
    // The previews need no entry of their own: each lies in its cell, so cells that are apart keep
    // them apart.
    std::vector<core::vec4> taken;
    for (int k = 0; k < LevelScript::CamMax; ++k) {
      const auto* camera = e.Find(LevelScript::CameraName(k))->GetComponent<core::Camera>();
      const core::vec4 view = camera->PixelRect(size);
      const core::vec4 cell = scene.Rect(Cell(k) + "/Button");
      EXPECT_TRUE(Inside(view, cell)) << k;
      EXPECT_TRUE(Inside(cell, below)) << k;
      EXPECT_TRUE(Apart(view, scene.Rect(Cell(k) + "/Text"))) << "the caption is not drawn over the preview " << k;
      EXPECT_GT(view.z, 80) << k;
      EXPECT_GT(view.w, 80) << k;
      taken.push_back(cell);
    }
    for (const char* path : {"MenuPanel/Canvas/PbLeft", "MenuPanel/Canvas/PbRight", "MenuPanel/Canvas/PbRandom",
                             "MenuPanel/Canvas/PbExit", "MenuPanel/Canvas/Title"}) {
      const core::vec4 r = scene.Rect(path);
      EXPECT_TRUE(Inside(r, below)) << path;
      taken.push_back(r);
    }
    // Starting j after i compares each pair once and no box with itself.
    for (std::size_t i = 0; i < taken.size(); ++i)
      for (std::size_t j = i + 1; j < taken.size(); ++j) EXPECT_TRUE(Apart(taken[i], taken[j])) << i << " overlaps " << j;
  }
}

}  // namespace
