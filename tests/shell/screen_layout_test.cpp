// Every screen on every window shape from 9:21 to 21:9 and from 640 x 480 up:
// its controls and texts inside the window, out of the banner strip and apart;
// and a window resized across the tall/wide line, while the screen runs, laid
// out exactly as a screen that started at the new size.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ui.h"
#include "play/play_script.h"
#include "progress/scene_names.h"
#include "progress/selection_statics.h"
#include "shell/scenes/scene_layout.h"
#include "shell/scenes/scene_list.h"
#include "tests/support/headless.h"

namespace {

using core::vec2;
using core::vec4;

struct Screen {
  const char* scene;
  std::vector<const char*> apart;  // controls that must not overlap one another
};

const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens = {
      {tessera::scenes::kMenu,
       {"MenuPanel/Canvas/Title", "MenuPanel/Canvas/PbContinue", "MenuPanel/Canvas/PbRandom", "MenuPanel/Canvas/PbChallenge", "MenuPanel/Canvas/PbHelp",
        "MenuPanel/Canvas/PbDim", "MenuPanel/Canvas/StylePanel"}},
      {tessera::scenes::kClassicSelect, {}},
      {tessera::scenes::kChallengeLadder,
       {"MenuPanel/Canvas/TitlePlate", "MenuPanel/Canvas/CellList", "MenuPanel/Canvas/PbLeft", "MenuPanel/Canvas/PbRight",
        "MenuPanel/Canvas/PbHome"}},
      {tessera::scenes::kClassicGame,
       {"MenuPanel/Canvas/LevelText", "MenuPanel/Canvas/TilesText", "MenuPanel/Canvas/TimeText",
        "MenuPanel/Canvas/PbHint", "MenuPanel/Canvas/PbReshuffle", "MenuPanel/Canvas/PbHome", "MenuPanel/Canvas/PbPause",
        "MenuPanel/Canvas/PbSound", "MenuPanel/Canvas/PbUndo", "MenuPanel/Canvas/PbRedo", "MenuPanel/Canvas/PbRestart"}},
  };
  return screens;
}

const vec2 kShapes[] = {{1080, 2520}, {720, 1560}, {1080, 2340}, {720, 1000}, {1000, 1000}, {1024, 1000},
                        {640, 480},   {1024, 768}, {1280, 720},  {1920, 1080}, {2560, 1080}, {2520, 1080}};

vec4 RectOf(core::Engine& e, const std::string& path) {
  core::GameObject* object = e.Find(path);
  EXPECT_NE(object, nullptr) << path;
  return object ? object->GetComponent<core::UiRect>()->ScreenRect() : vec4(0.0f);
}

bool Apart(vec4 a, vec4 b) { return a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y; }

// Every shown text and button lies inside the window and below the banner
// strip, and the screen's main controls keep apart.
void ExpectLaidOut(core::Engine& e, const Screen& screen, vec2 size) {
  const float stripBottom = size.y - shell::kBannerStrip * (shell::IsTallScreen(size) ? size.x : size.y) / 1080;
  for (core::GameObject* object : e.Objects()) {
    const auto* rect = object->GetComponent<core::UiRect>();
    if (!rect || !object->activeInHierarchy()) continue;
    if (!object->GetComponent<core::UiText>() && !object->GetComponent<core::UiButton>()) continue;
    const vec4 r = rect->ScreenRect();
    EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.z <= size.x + 0.5f && r.y + r.w <= stripBottom + 0.5f)
        << object->Path() << " at " << r.x << " " << r.y << " " << r.z << " " << r.w;
  }
  for (std::size_t i = 0; i < screen.apart.size(); ++i)
    for (std::size_t j = i + 1; j < screen.apart.size(); ++j)
      EXPECT_TRUE(Apart(RectOf(e, screen.apart[i]), RectOf(e, screen.apart[j])))
          << screen.apart[i] << " overlaps " << screen.apart[j];
}

// Every widget's rectangle by path.
std::map<std::string, vec4> Rects(core::Engine& e) {
  std::map<std::string, vec4> rects;
  for (core::GameObject* object : e.Objects())
    if (const auto* rect = object->GetComponent<core::UiRect>()) rects[object->Path()] = rect->ScreenRect();
  return rects;
}

struct Running {
  Running(const char* scene, vec2 size) : h(size) {
    tessera::SelectionStatics::SelLevelA = 249;  // the widest tile counts in the top bar
    shell::RegisterAllScenes(h.engine());
    h.engine().StartFirstScene(scene);
    h.Step(3);  // laid out, started (the game screen moves its bar on phones), texts written
  }
  testing_support::Headless h;
};

TEST(ScreenLayout, EveryScreenFitsEveryWindowShape) {
  for (const Screen& screen : Screens())
    for (const vec2 size : kShapes) {
      SCOPED_TRACE(testing::Message() << screen.scene << " at " << size.x << "x" << size.y);
      Running run(screen.scene, size);
      ExpectLaidOut(run.h.engine(), screen, size);
    }
}

// Wide to tall (across both the canvas's line and the game screen's phone
// line) and back, and between neighbouring shapes: after each resize the
// screen is laid out as if it had started at the new size.
TEST(ScreenLayout, AResizedScreenIsLaidOutAsIfItStartedAtTheNewSize) {
  const std::vector<vec2> trips[] = {{{1280, 720}, {720, 1560}, {1280, 720}},
                                     {{720, 1560}, {2560, 1080}, {720, 1000}, {640, 480}}};
  for (const Screen& screen : Screens())
    for (const auto& trip : trips) {
      Running run(screen.scene, trip.front());
      for (std::size_t i = 1; i < trip.size(); ++i) {
        const vec2 size = trip[i];
        SCOPED_TRACE(testing::Message() << screen.scene << " resized to " << size.x << "x" << size.y);
        run.h.backend().SetScreenSize(size);
        run.h.Step(2);
        ExpectLaidOut(run.h.engine(), screen, size);
        Running fresh(screen.scene, size);
        const auto expected = Rects(fresh.h.engine());
        for (const auto& [path, rect] : Rects(run.h.engine())) {
          const auto it = expected.find(path);
          ASSERT_NE(it, expected.end()) << path;
          EXPECT_NEAR(rect.x, it->second.x, 0.5f) << path;
          EXPECT_NEAR(rect.y, it->second.y, 0.5f) << path;
          EXPECT_NEAR(rect.z, it->second.z, 0.5f) << path;
          EXPECT_NEAR(rect.w, it->second.w, 0.5f) << path;
        }
      }
    }
}

// The level goes on through a resize: same board, same clock.
TEST(ScreenLayout, AResizeDoesNotRestartTheLevel) {
  Running run(tessera::scenes::kClassicGame, {1280, 720});
  auto* screen = run.h.engine().Find("PlayScript")->GetComponent<tessera::PlayScript>();
  ASSERT_TRUE(run.h.StepUntil([&] { return screen->RunStep == 1007; }, 600));
  run.h.StepSeconds(2);
  const float clock = screen->CurrentRunTime;
  run.h.backend().SetScreenSize({720, 1560});
  run.h.Step(2);
  EXPECT_EQ(run.h.engine().Find("PlayScript")->GetComponent<tessera::PlayScript>(), screen);
  EXPECT_EQ(screen->RunStep, 1007);
  EXPECT_GT(screen->CurrentRunTime, clock);
}

}  // namespace
