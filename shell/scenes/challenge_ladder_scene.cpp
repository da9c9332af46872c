// "StepLevel": the challenge ladder. A title plate under the banner strip, the
// twenty cells of a page, the page buttons and home. Each cell shows by its
// look whether it is open, finished or locked.

#include <algorithm>
#include <array>
#include <string>

#include "frontend/step_level_script.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "shell/scenes/captions.h"
#include "shell/scenes/scene_layout.h"
#include "shell/scenes/scene_list.h"

namespace shell {

namespace {

using tessera::StepLevelScript;
using CellState = StepLevelScript::CellState;

constexpr vec4 kBackdropColour{0.10f, 0.16f, 0.26f, 1.0f};
constexpr vec4 kPlateColour{0.16f, 0.28f, 0.44f, 1.0f};
// Without the cell art the three states still differ at a glance.
constexpr vec4 kOpenColour{0.22f, 0.47f, 0.78f, 1.0f};
constexpr vec4 kFinishedColour{0.20f, 0.60f, 0.34f, 1.0f};
constexpr vec4 kLockedColour{0.24f, 0.26f, 0.30f, 1.0f};
constexpr vec4 kLockColour{0.58f, 0.60f, 0.64f, 1.0f};
constexpr vec4 kLockNumberColour{0.62f, 0.66f, 0.72f, 1.0f};
constexpr vec4 kTimeColour{1.0f, 0.95f, 0.80f, 1.0f};

// The banner covers about a tenth of a wide screen's height and a phone's
// full width at 640:100.
constexpr float kBannerStripWide = 120;
constexpr float kBannerStripTall = 200;
constexpr float kRoundButton = 160;
constexpr float kHomeButton = 170;
constexpr float kGapToCell = 0.14f;  // the gap between cells, as a share of a cell

struct CellLook {
  const core::Sprite* sprite;
  const core::Sprite* pressed;
  vec4 colour;
};

// Gives a cell the look of the state its page drew last.
class LadderCellLook : public core::Component {
 public:
  LadderCellLook(const StepLevelScript& screen, int index, core::UiImage& image, core::UiButton& button,
                 std::array<CellLook, 3> looks)
      : screen_(screen), index_(index), image_(image), button_(button), looks_(looks) {}

  // After the ladder's frame step, which draws a page, in the same frame.
  // Follows the ladder in the same frame: nothing of its own.
  float NextChangeIn() const override { return kNoTimedChange; }

  void OnGui() override {
    const CellState state = screen_.CellsState[static_cast<std::size_t>(index_)];
    if (shown_ && state == shownState_) return;
    const CellLook& look = looks_[static_cast<std::size_t>(state)];
    image_.sprite = look.sprite;
    image_.color = look.sprite ? vec4(1.0f) : look.colour;
    button_.pressedSprite = look.pressed;
    shown_ = true;
    shownState_ = state;
  }

 private:
  const StepLevelScript& screen_;
  int index_;
  core::UiImage& image_;
  core::UiButton& button_;
  std::array<CellLook, 3> looks_;  // by CellState
  bool shown_ = false;
  CellState shownState_ = CellState::Locked;
};

// Where the grid goes, in reference units from the canvas centre.
struct Grid {
  int columns;
  int rows;
  float cell;
  float gap;
  vec2 centre;
  vec2 size() const {
    return {static_cast<float>(columns) * cell + static_cast<float>(columns - 1) * gap,
            static_cast<float>(rows) * cell + static_cast<float>(rows - 1) * gap};
  }
};

constexpr float kMaxCell = 230;

// The largest cells that fit the free area between `top` and `bottom` (from
// the canvas edges) and leave `sides` free left and right.
Grid FitGrid(vec2 canvas, int columns, int rows, float top, float bottom, float sides) {
  const float across = static_cast<float>(columns) + static_cast<float>(columns - 1) * kGapToCell;
  const float down = static_cast<float>(rows) + static_cast<float>(rows - 1) * kGapToCell;
  const float cell = std::min({kMaxCell, (canvas.x - 2 * sides) / across, (canvas.y - top - bottom) / down});
  return {columns, rows, cell, cell * kGapToCell, {0, (bottom - top) / 2}};
}

void BuildCell(Layout& ui, core::GameObject& list, const Grid& grid, int i, StepLevelScript& screen,
               const std::array<CellLook, 3>& looks) {
  const float c = grid.cell;
  const int column = i % grid.columns;
  const int row = i / grid.columns;
  const vec2 at{static_cast<float>(column) * (c + grid.gap), -static_cast<float>(row) * (c + grid.gap)};
  core::GameObject& cell = ui.Widget("Cell" + std::to_string(i), list, {kTopLeft, kTopLeft, kTopLeft, at, {c, c}});

  core::UiButton& button = ui.Button("Button", cell, kFill, nullptr, nullptr, screen.gameObject(), TESSERA_MESSAGE(tessera::StepLevelScript, OnButtonCell), i);
  core::UiImage& image = *button.gameObject().GetComponent<core::UiImage>();
  if (!ui.placing()) cell.AddComponent<LadderCellLook>(screen, i, image, button, looks);

  ui.ImageWidget("LockImage", cell, {kCentre, kCentre, kCentre, {0, 0.12f * c}, {0.36f * c, 0.43f * c}}, "Ladder/Lock",
                 kLockColour);
  ui.Label("LevelLockText", cell, {kCentre, kCentre, kCentre, {0, -0.30f * c}, {c, 0.30f * c}}, 0.22f * c).color =
      kLockNumberColour;
  ui.Label("LevelText", cell, {kCentre, kCentre, kCentre, {0, 0.08f * c}, {c, 0.50f * c}}, 0.40f * c);
  ui.Label("ValueText", cell, {kCentre, kCentre, kCentre, {0, -0.28f * c}, {c, 0.26f * c}}, 0.18f * c).color =
      kTimeColour;
}

std::array<CellLook, 3> CellLooks(const Layout& ui) {
  std::array<CellLook, 3> looks{};
  looks[static_cast<std::size_t>(CellState::Locked)] = {ui.Sprite("Ladder/CellLocked"), nullptr, kLockedColour};
  looks[static_cast<std::size_t>(CellState::Open)] = {ui.Sprite("Ladder/CellOpen"), ui.Sprite("Ladder/CellOpenPressed"),
                                                      kOpenColour};
  looks[static_cast<std::size_t>(CellState::Finished)] = {ui.Sprite("Ladder/CellDone"),
                                                          ui.Sprite("Ladder/CellDonePressed"), kFinishedColour};
  return looks;
}

// A page button; until its art is baked, an arrow drawn as text tells the two apart.
void PageButton(Layout& ui, const char* name, core::GameObject& canvas, const Place& place, const char* sprite,
                const char* pressed, core::GameObject& screen, const char* method, const char* arrow) {
  core::UiButton& button = ui.Button(name, canvas, place, sprite, pressed, screen, method);
  if (!ui.Sprite(sprite)) ui.Label("Arrow", button.gameObject(), kFill, 110).text = arrow;
}

void PlaceLadder(Layout& ui, core::GameObject& canvas, StepLevelScript& screen) {
  const bool tall = ui.tall();
  const vec2 canvasSize = ui.CanvasSize();
  core::GameObject& screenObject = screen.gameObject();
  ui.ImageWidget("Background", canvas, kFill, "UI/Backdrop", kBackdropColour);

  const float strip = tall ? kBannerStripTall : kBannerStripWide;
  const vec2 plate = tall ? vec2{620, 120} : vec2{560, 110};
  core::GameObject& title =
      ui.ImageWidget("TitlePlate", canvas, {kTopCentre, kTopCentre, kTopCentre, {0, -strip - 10}, plate}, "UI/TitlePlate",
                     kPlateColour, true);
  ui.Label("Title", title, kFill, tall ? 68.0f : 62.0f).text = Caption("CHALLENGE");

  // Five across with the page buttons beside the grid suits wide screens;
  // four across with every button in the bottom row suits tall and squarish
  // ones. Whichever gives the larger cells wins.
  const float margin = tall ? 60.0f : 40.0f;
  const float top = strip + 10 + plate.y + (tall ? 40.0f : 24.0f);
  const Grid beside = FitGrid(canvasSize, 5, 4, top, margin, margin + 2 * kRoundButton);
  const Grid stacked = FitGrid(canvasSize, 4, 5, top, margin + kHomeButton + 40, 50);
  const bool buttonsBeside = beside.cell > stacked.cell;
  const Grid& grid = buttonsBeside ? beside : stacked;
  core::GameObject& list = ui.Widget("CellList", canvas, {kCentre, kCentre, kCentre, grid.centre, grid.size()});
  const std::array<CellLook, 3> looks = CellLooks(ui);
  for (int i = 0; i < StepLevelScript::kCellsPerPage; ++i) BuildCell(ui, list, grid, i, screen, looks);

  const vec2 round{kRoundButton, kRoundButton};
  const vec2 home{kHomeButton, kHomeButton};
  if (buttonsBeside) {
    const float side = grid.size().x / 2 + (canvasSize.x / 2 - grid.size().x / 2) / 2;  // halfway to the edge
    PageButton(ui, "PbLeft", canvas, {kCentre, kCentre, kCentre, {-side, grid.centre.y}, round}, "UI/ButtonLeft",
               "UI/ButtonLeftPressed", screenObject, TESSERA_MESSAGE(tessera::StepLevelScript, OnButtonLeft), "<");
    PageButton(ui, "PbRight", canvas, {kCentre, kCentre, kCentre, {side, grid.centre.y}, round}, "UI/ButtonRight",
               "UI/ButtonRightPressed", screenObject, TESSERA_MESSAGE(tessera::StepLevelScript, OnButtonRight), ">");
    ui.Button("PbHome", canvas, {kBottomLeft, kBottomLeft, kBottomLeft, {margin, margin}, home}, "UI/ButtonHome",
              "UI/ButtonHomePressed", screenObject, TESSERA_MESSAGE(tessera::StepLevelScript, OnButtonHome));
    return;
  }
  const float y = margin + (kHomeButton - kRoundButton) / 2;
  PageButton(ui, "PbLeft", canvas, {kBottomLeft, kBottomLeft, kBottomLeft, {margin, y}, round}, "UI/ButtonLeft",
             "UI/ButtonLeftPressed", screenObject, TESSERA_MESSAGE(tessera::StepLevelScript, OnButtonLeft), "<");
  PageButton(ui, "PbRight", canvas, {kBottomRight, kBottomRight, kBottomRight, {-margin, y}, round}, "UI/ButtonRight",
             "UI/ButtonRightPressed", screenObject, TESSERA_MESSAGE(tessera::StepLevelScript, OnButtonRight), ">");
  ui.Button("PbHome", canvas, {kBottomCentre, kBottomCentre, kBottomCentre, {0, margin}, home}, "UI/ButtonHome",
            "UI/ButtonHomePressed", screenObject, TESSERA_MESSAGE(tessera::StepLevelScript, OnButtonHome));
}

}  // namespace

void BuildChallengeLadderScene(core::Engine& engine) {
  Layout ui(engine);
  StepLevelScript* screen = &engine.CreateObject("StepLevelScript").AddComponent<StepLevelScript>();
  AddScreenKeys(ui);
  ui.Panel("MenuPanel", 0, [screen](Layout& l, core::GameObject& canvas) { PlaceLadder(l, canvas, *screen); });
}

}  // namespace shell
