// The board as a player first sees it: at the opening framing, on screens from
// 9:21 to 21:9, the board is large, inside the room under the top bar, and its
// free faces are big enough to read. Measured through the real camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/board_resources.h"
#include "board/make_cube.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ui.h"
#include "play/board_lens.h"
#include "play/play_script.h"
#include "progress/scene_names.h"
#include "progress/selection_statics.h"
#include "shell/scenes/scene_list.h"
#include "tests/support/headless.h"

namespace {

using core::vec2;
using core::vec3;
using tessera::MakeCube;

struct BoardView {
  vec2 low{1e9f}, high{-1e9f};  // pixels, every tile's box
  float smallestFreeFace = 1e9f;  // pixels, the height of a free tile's picture
  std::vector<float> freeFaces;
  float roomTop = 0;              // pixels, the lower edge of the top bar
  std::vector<std::pair<const char*, core::vec4>> buttons;  // pixels: x, y, width, height
};

// Every button on the game screen during play.
constexpr const char* kPlayButtons[] = {"PbHome", "PbHint", "PbReshuffle", "PbPause", "PbSound",
                                        "PbUndo", "PbRedo",  "PbRestart"};

BoardView Measure(core::Engine& e, const MakeCube& board) {
  const auto* camera = e.Find("Main Camera")->GetComponent<core::Camera>();
  const vec2 screen = e.screenSize();
  BoardView view;
  view.roomTop = e.Find("MenuPanel/Canvas/TopImage")->GetComponent<core::UiRect>()->ScreenRect().y;
  for (const char* name : kPlayButtons)
    view.buttons.emplace_back(name, e.Find(std::string("MenuPanel/Canvas/") + name)->GetComponent<core::UiRect>()->ScreenRect());
  const vec3 half = vec3(tessera::kTileWidth, tessera::kTileHeight, tessera::kTileDepth) * 0.5f;
  for (int z = 0; z < MakeCube::kGridZ; ++z)
    for (int y = 1; y < MakeCube::kGridY; ++y)
      for (int x = 1; x < MakeCube::kGridX; ++x) {
        const core::GameObject* tile = board.TileAt(x, y, z);
        if (!tile) continue;
        const vec3 c = tile->transform().position();
        for (int k = 0; k < 8; ++k) {
          const vec3 corner = c + half * vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
          const vec2 p(camera->WorldToScreenPoint(corner, screen));
          view.low = glm::min(view.low, p);
          view.high = glm::max(view.high, p);
        }
        if (!board.CheckOneCanbeSelect(x, y, z, 0)) continue;
        // The picture is 0.23 high on the tile's front, which faces the viewer (-z).
        const vec3 front = c - vec3(0, 0, half.z);
        const float top = camera->WorldToScreenPoint(front + vec3(0, 0.115f, 0), screen).y;
        const float bottom = camera->WorldToScreenPoint(front - vec3(0, 0.115f, 0), screen).y;
        view.smallestFreeFace = std::min(view.smallestFreeFace, top - bottom);
        view.freeFaces.push_back(top - bottom);
      }
  return view;
}

BoardView OpeningView(vec2 size, int level) {
  testing_support::Headless h(size);
  shell::RegisterAllScenes(h.engine());
  tessera::SelectionStatics::SelThemes = 0;
  tessera::SelectionStatics::SelLevelA = level;
  h.engine().StartFirstScene(tessera::scenes::kClassicGame);
  h.Step();
  auto* screen = h.engine().Find("PlayScript")->GetComponent<tessera::PlayScript>();
  auto* board = h.engine().Find("Scripts")->GetComponent<MakeCube>();
  EXPECT_TRUE(h.StepUntil([&] { return screen->RunStep == 1007 && board->MoveTime <= 0; }, 600));
  h.Step(30);  // the framing moves are long over
  return Measure(h.engine(), *board);
}

float Median(std::vector<float> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// The goal on a common desktop window: the board spans 60 % of the height or
// 80 % of the width, and the free faces of the largest classic level are 40 px.
TEST(BoardView, ADesktopWindowShowsTheBoardLarge) {
  const vec2 size{1280, 720};
  for (int level : {0, 249}) {
    SCOPED_TRACE(testing::Message() << "classic " << level);
    const BoardView v = OpeningView(size, level);
    const vec2 span = (v.high - v.low) / size;
    EXPECT_TRUE(span.y >= 0.6f || span.x >= 0.8f) << span.x << " of the width, " << span.y << " of the height";
    std::printf("classic %d at 1280x720: %.0f%% of the width, %.0f%% of the height; free faces %.1f px (median), %.1f px (smallest)\n",
                level, 100 * span.x, 100 * span.y, static_cast<double>(Median(v.freeFaces)), static_cast<double>(v.smallestFreeFace));
    if (level == 249) {
      EXPECT_GE(Median(v.freeFaces), 40.0f);
    }
  }
}

// Every classic level, on shapes from 9:21 to 21:9 and down to 640 x 480,
// opens inside the window, under the top bar and clear of every button.
TEST(BoardView, EveryClassicLevelOpensInsideTheRoomOnEveryShape) {
  const vec2 sizes[] = {{1080, 2520}, {1125, 2436}, {720, 1000}, {1000, 1000}, {640, 480}, {1280, 720}, {2520, 1080}};
  for (const vec2 size : sizes)
    for (int level = 0; level < tessera::SelectionStatics::DefMaxLevelA; ++level) {
      const BoardView v = OpeningView(size, level);
      EXPECT_TRUE(v.low.x >= 0 && v.low.y >= 0 && v.high.x <= size.x && v.high.y <= v.roomTop)
          << "classic " << level << " at " << size.x << "x" << size.y << ": x " << v.low.x << ".." << v.high.x << ", y "
          << v.low.y << ".." << v.high.y << " under a bar at " << v.roomTop;
      for (const auto& [name, r] : v.buttons)
        EXPECT_FALSE(v.low.x < r.x + r.z && r.x < v.high.x && v.low.y < r.y + r.w && r.y < v.high.y)
            << "classic " << level << " at " << size.x << "x" << size.y << ": the board (x " << v.low.x << ".."
            << v.high.x << ", y " << v.low.y << ".." << v.high.y << ") over " << name << " (" << r.x << ", " << r.y
            << ", " << r.z << "x" << r.w << ")";
    }
}

// The lens by itself: the phone the framing was made for keeps its 60 degrees;
// a wide window sees the same 30 degrees or so across its shorter side; a board
// too tall for the room widens the view just enough, and is centred in it.
TEST(BoardLens, FollowsTheScreenShapeAndHoldsTheBoard) {
  using tessera::BoardLensFor;
  using tessera::OpenRoom;
  EXPECT_NEAR(BoardLensFor({1125, 2436}, OpenRoom({1125, 2436}), std::nullopt).fieldOfView, 60.0f, 0.01f);
  for (const vec2 size : {vec2{1280, 720}, vec2{2520, 1080}, vec2{1000, 1000}})
    EXPECT_NEAR(BoardLensFor(size, OpenRoom(size), std::nullopt).fieldOfView, 29.9f, 0.1f) << size.x << "x" << size.y;
  EXPECT_NEAR(BoardLensFor({1080, 2520}, OpenRoom({1080, 2520}), std::nullopt).fieldOfView, 63.7f, 0.1f);

  // A room under a bar at 540 of 720 px: the lens looks at its middle.
  const vec2 screen{1280, 720};
  tessera::BoardRoom room = OpenRoom(screen);
  room.top = 540;
  const tessera::LensSettings empty = BoardLensFor(screen, room, std::nullopt);
  EXPECT_NEAR(empty.shift.y, 540.0f / 720 - 1, 1e-5);
  EXPECT_NEAR(empty.shift.x, 0, 1e-5);
  // A board a tangent of 0.6 high, centred 0.05 below the axis.
  const tessera::BoardExtent tall{{-0.1f, -0.35f}, {0.1f, 0.25f}};
  const tessera::LensSettings held = BoardLensFor(screen, room, tall);
  const float halfHigh = std::tan(glm::radians(held.fieldOfView) / 2);
  EXPECT_GT(held.fieldOfView, empty.fieldOfView);
  EXPECT_NEAR(0.6f / (2 * halfHigh) * 720, 0.92f * 540, 0.5f) << "fills 92 % of the room's height";
  EXPECT_NEAR(held.shift.y + (-0.05f) / halfHigh, 540.0f / 720 - 1, 1e-4) << "its middle on the room's";
}

// Once the opening framing is over the lens stays put: a zoom is the player's,
// and only a new window shape changes the view.
TEST(BoardLens, KeepsStillForThePlayerAndFollowsAResize) {
  testing_support::Headless h({1280, 720});
  shell::RegisterAllScenes(h.engine());
  h.engine().StartFirstScene(tessera::scenes::kClassicGame);
  h.Step();
  auto* screen = h.engine().Find("PlayScript")->GetComponent<tessera::PlayScript>();
  ASSERT_TRUE(h.StepUntil([&] { return screen->RunStep == 1007; }, 600));
  h.Step(30);
  const auto* camera = h.engine().Find("Main Camera")->GetComponent<core::Camera>();
  const float opening = camera->fieldOfView;
  const vec2 shift = camera->lensShift;
  for (int i = 0; i < 5; ++i) {
    h.Key(core::Key::PageUp);
    h.Step(10);
  }
  EXPECT_EQ(camera->fieldOfView, opening);
  EXPECT_EQ(camera->lensShift, shift);
  h.backend().SetScreenSize({720, 1280});
  h.Step(2);
  EXPECT_GT(camera->fieldOfView, opening + 10) << "a tall window sees more height";
}

}  // namespace
