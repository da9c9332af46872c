// "Level": the classic select. Nine cells in a 3 x 3 grid, each a framed
// preview viewport with its caption below; page buttons beside the grid on
// wide screens and under it on tall ones. The shared background is a
// full-screen camera that only clears, so the previews draw over it and the
// UI (frames, captions, buttons) over them. The top strip stays free for the banner.

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/level_script.h"
#include "frontend/quick_show_proc.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/rendering.h"
#include "shell/scenes/scene_layout.h"
#include "shell/scenes/scene_list.h"

namespace shell {

namespace {

using tessera::LevelScript;

constexpr vec4 kBackdropColour{0.10f, 0.16f, 0.26f, 1.0f};
constexpr vec4 kWellColour{0.05f, 0.09f, 0.16f, 1.0f};
constexpr vec4 kPlateColour{0.16f, 0.24f, 0.38f, 0.95f};
constexpr vec4 kTitleColour{0.85f, 0.55f, 0.15f, 1.0f};
constexpr const char* kCellFrame = "UI/CellFrame";
// Top edges of the title plate, below the banner strip.
constexpr float kTallTitleTop = -230, kWideTitleTop = -128;
constexpr float kTitleHeight = 96;

// Focus points lie apart so that no miniature overlaps another in the world;
// each camera also draws only its own blocks (its culling layer).
constexpr float kFocusSpacing = 20.0f;
// A preview sees its miniature from under 4 units away; nothing further matters.
constexpr float kPreviewFarClip = 20.0f;

struct GridShape {
  vec2 cell;     // reference units
  float gap;
  vec2 centre;   // offset of the grid's centre from the canvas centre
};

// Keeps a preview camera's viewport on its cell's view widget (the layout
// follows the window, fullscreen included) and frames the miniature it shows.
//
// The camera looks up at 45 degrees from close by, so a stack's near side
// looms below the axis while its far side stays just above it: the lens is
// shifted upwards and widened to hold a turning footprint of radius R. For a
// point at R towards the camera the tangent below the axis is R / (2 d - R),
// at R away from it R / (2 d + R), across the view about R / (d sqrt 2), d
// being the camera's height and reach (2.75). The factors cover the stacks'
// height and shape, found by projecting every block of every catalogue level
// at every tenth degree of the turn.
class PreviewFraming : public core::Component {
 public:
  PreviewFraming(core::Camera& camera, const tessera::QuickShowProc& preview, const core::UiRect& view)
      : camera_(camera), preview_(preview), view_(view) {}
  void OnStart() override { Fit(); }
  void OnFrame() override { Fit(); }

 private:
  void Fit() {
    const vec2 screen = engine().screenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    const vec4 r = view_.ScreenRect();
    camera_.viewport = {r.x / screen.x, r.y / screen.y, r.z / screen.x, r.w / screen.y};
    const float aspect = r.w > 0 ? r.z / r.w : 1.0f;

    // Half the footprint's diagonal, and half a block more for its corners.
    const float columns = static_cast<float>(std::max(preview_.DefMaxX - 1, 1));
    const float rows = static_cast<float>(std::max(preview_.DefMaxY - 1, 1));
    const float radius =
        std::clamp(0.5f * std::hypot(columns * preview_.MasterStepX, rows * preview_.MasterStepY) + 0.12f, 0.5f, 4.0f);
    const float d = -tessera::QuickShowProc::kCameraOffset.z;
    const float margin = 1.06f;
    const float below = margin * radius / (2 * d - radius);
    const float above = margin * 1.2f * radius / (2 * d + radius);
    const float side = margin * 1.15f * radius / (d * std::sqrt(2.0f));
    const float halfHeight = std::max((below + above) * 0.5f, side / std::max(aspect, 0.1f));
    camera_.fieldOfView = glm::degrees(2.0f * std::atan(halfHeight));
    // Just enough shift for the near side; where the view has room to spare
    // the miniature stays as near its middle as it can.
    camera_.lensShift = {0.0f, std::max(0.0f, below / halfHeight - 1.0f)};
  }
  core::Camera& camera_;
  const tessera::QuickShowProc& preview_;
  const core::UiRect& view_;
};

// Wide canvases are 1080 high and tall ones 1080 wide; the other side follows
// the window. Cells narrow on squarer wide windows so the side buttons keep
// their room, and grow on taller phones into the height they have.
GridShape ShapeFor(const Layout& ui, bool tall) {
  const vec2 screen = ui.engine().screenSize();
  const float aspect = screen.x > 0 && screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
  if (tall) {
    const float height = 1080.0f / aspect;
    const float top = 345, bottom = 260, gap = 20;
    const float cellHeight = std::clamp((height - top - bottom - 2 * gap) / 3.0f, 300.0f, 520.0f);
    return {{330, cellHeight}, gap, {0, (bottom - top) * 0.5f}};
  }
  const float width = 1080.0f * aspect;
  const float cellWidth = std::clamp((width - 2 * 240.0f - 2 * 24.0f) / 3.0f, 150.0f, 400.0f);
  return {{cellWidth, 250}, 24, {0, -110}};
}

// One cell: the view the camera draws into, the caption on its plate, and the
// frame, which is also the cell's tap target and so lies on top.
core::UiRect& BuildCell(Layout& ui, core::GameObject& list, int k, const GridShape& shape, core::GameObject& screen) {
  const int column = k % 3, row = k / 3;
  const vec2 step = shape.cell + vec2(shape.gap);
  const vec2 at{(static_cast<float>(column) - 1.0f) * step.x, (1.0f - static_cast<float>(row)) * step.y};
  core::GameObject& cell = ui.Widget("Cell" + std::to_string(k), list, {kCentre, kCentre, kCentre, at, shape.cell});

  const float caption = 56;
  core::GameObject& view = ui.Widget("View", cell, {{0, 0}, {1, 1}, kCentre, {0, caption * 0.5f - 6}, {-24, -caption - 12}});
  const Place plate{{0, 0}, {1, 0}, kBottomCentre, {0, 8}, {-36, caption - 10}};
  ui.ImageWidget("Plate", cell, plate, "UI/CaptionPlate", kPlateColour, true);
  ui.Label("Text", cell, plate, 34);

  if (ui.Sprite(kCellFrame)) {
    core::UiButton& button = ui.Button("Button", cell, kFill, kCellFrame, nullptr, screen, "OnButtonCells", k);
    button.gameObject().GetComponent<core::UiImage>()->sliced = true;
  } else {
    // Without the frame's art the target draws nothing: a plain rectangle would hide the preview.
    core::GameObject& target = ui.Widget("Button", cell, kFill);
    if (!ui.placing()) target.AddComponent<core::UiButton>().onClick = {&screen, "OnButtonCells", k};
  }
  return *view.GetComponent<core::UiRect>();
}

void BuildButtons(Layout& ui, core::GameObject& canvas, core::GameObject& screen, bool tall, const GridShape& shape) {
  const vec2 round{160, 160};
  if (tall) {
    const float y = 70;
    ui.Button("PbLeft", canvas, {kBottomCentre, kBottomCentre, kBottomCentre, {-260, y}, round}, "UI/ButtonLeft",
              "UI/ButtonLeftPressed", screen, "OnButtonLeft");
    ui.Button("PbRandom", canvas, {kBottomCentre, kBottomCentre, kBottomCentre, {0, y}, round}, "UI/ButtonRandom",
              "UI/ButtonRandomPressed", screen, "OnButtonRandom");
    ui.Button("PbRight", canvas, {kBottomCentre, kBottomCentre, kBottomCentre, {260, y}, round}, "UI/ButtonRight",
              "UI/ButtonRightPressed", screen, "OnButtonRight");
    // Beside the title, under the banner strip.
    ui.Button("PbExit", canvas, {kTopLeft, kTopLeft, kLeftCentre, {30, kTallTitleTop - kTitleHeight * 0.5f}, {120, 120}}, "UI/ButtonHome",
              "UI/ButtonHomePressed", screen, "OnButtonExit");
    return;
  }
  const float sideY = shape.centre.y;
  ui.Button("PbLeft", canvas, {kLeftCentre, kLeftCentre, kLeftCentre, {50, sideY}, round}, "UI/ButtonLeft",
            "UI/ButtonLeftPressed", screen, "OnButtonLeft");
  ui.Button("PbRight", canvas, {kRightCentre, kRightCentre, kRightCentre, {-50, sideY}, round}, "UI/ButtonRight",
            "UI/ButtonRightPressed", screen, "OnButtonRight");
  ui.Button("PbExit", canvas, {kBottomLeft, kBottomLeft, kBottomLeft, {40, 40}, round}, "UI/ButtonHome",
            "UI/ButtonHomePressed", screen, "OnButtonExit");
  ui.Button("PbRandom", canvas, {kBottomRight, kBottomRight, kBottomRight, {-40, 40}, round}, "UI/ButtonRandom",
            "UI/ButtonRandomPressed", screen, "OnButtonRandom");
}

void BuildPreviewCamera(core::Engine& engine, int k, const core::UiRect& view) {
  core::GameObject& focus = engine.CreateObject("L" + std::to_string(k + 1) + " Focus");
  focus.transform().SetPosition({kFocusSpacing * static_cast<float>(k), 0, 0});

  core::GameObject& object = engine.CreateObject(LevelScript::CameraName(k));
  auto& camera = object.AddComponent<core::Camera>();
  camera.depth = 1 + k;
  camera.clearColor = kWellColour;
  camera.farClip = kPreviewFarClip;
  camera.cullingMask = 1u << (k + 1);  // layer 1 is everything else
  auto& preview = object.AddComponent<tessera::QuickShowProc>(&focus);
  object.AddComponent<PreviewFraming>(camera, preview, view);
}

// The title, the grid of cells and the buttons, for the window's shape; the
// cells' preview cameras are made once and follow their views when re-placed.
void PlaceSelect(Layout& ui, core::GameObject& canvas, core::GameObject& screen) {
  const bool tall = ui.tall();
  const GridShape shape = ShapeFor(ui, tall);
  const float titleTop = tall ? kTallTitleTop : kWideTitleTop;
  core::GameObject& title = ui.ImageWidget("Title", canvas, {kTopCentre, kTopCentre, kTopCentre, {0, titleTop}, {520, kTitleHeight}},
                                           "UI/TitlePlate", kTitleColour, true);
  ui.Label("Text", title, kFill, 56).text = "CLASSIC";

  const vec2 gridSize = 3.0f * shape.cell + 2.0f * vec2(shape.gap);
  core::GameObject& list = ui.Widget("CellList", canvas, {kCentre, kCentre, kCentre, shape.centre, gridSize});
  for (int k = 0; k < LevelScript::CamMax; ++k) {
    core::UiRect& view = BuildCell(ui, list, k, shape, screen);
    if (!ui.placing()) BuildPreviewCamera(ui.engine(), k, view);
  }
  BuildButtons(ui, canvas, screen, tall, shape);
}

}  // namespace

void BuildClassicSelectScene(core::Engine& engine) {
  Layout ui(engine);

  // Parent of every preview block.
  engine.CreateObject(tessera::QuickShowProc::kMastName);

  auto& background = engine.CreateObject("Background Camera").AddComponent<core::Camera>();
  background.depth = 0;
  background.clearColor = kBackdropColour;
  background.cullingMask = 0;

  auto& sun = engine.CreateObject("Sun");
  sun.transform().SetEulerAngles({40, -30, 0});
  sun.AddComponent<core::DirectionalLight>();

  core::GameObject& screen = engine.CreateObject("LevelScript");
  screen.AddComponent<LevelScript>();
  AddScreenKeys(ui);

  core::GameObject* screenObject = &screen;
  ui.Panel("MenuPanel", 0, [screenObject](Layout& l, core::GameObject& canvas) { PlaceSelect(l, canvas, *screenObject); });
}

}  // namespace shell
