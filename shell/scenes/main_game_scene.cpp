#include "shell/scenes/main_game_scene.h"

#include <optional>
#include <string>

#include "board/make_cube.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/rendering.h"
#include "platform/core/ui.h"
#include "play/camera_proc.h"
#include "play/finish_effect.h"
#include "play/play_resources.h"
#include "play/play_script.h"

namespace shell {

namespace {

using core::vec2;
using core::vec4;

constexpr vec4 kBarColour{0.12f, 0.16f, 0.24f, 0.92f};
constexpr vec4 kButtonColour{0.22f, 0.47f, 0.78f, 1.0f};
constexpr vec4 kBadgeColour{0.85f, 0.25f, 0.22f, 1.0f};
constexpr vec4 kPanelColour{0.10f, 0.12f, 0.18f, 0.95f};

// Widgets are placed the same way everywhere: anchors in the parent, a pivot,
// an offset from the anchor and a size, all in reference units.
struct Place {
  vec2 anchorMin;
  vec2 anchorMax;
  vec2 pivot;
  vec2 position;
  vec2 size;
};

class Layout {
 public:
  explicit Layout(core::Engine& engine) : engine_(engine) {}

  core::GameObject& Widget(const char* name, core::GameObject& parent, const Place& place) {
    core::GameObject& object = engine_.CreateObject(name, &parent);
    auto& rect = object.AddComponent<core::UiRect>();
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return object;
  }

  core::UiText& Label(const char* name, core::GameObject& parent, const Place& place, float fontSize,
                      core::TextAlign align = core::TextAlign::Center) {
    auto& text = Widget(name, parent, place).AddComponent<core::UiText>();
    text.fontSize = fontSize;
    text.align = align;
    text.bold = true;
    return text;
  }

  core::UiImage& Image(core::GameObject& object, const char* sprite, vec4 colour, bool sliced = false) {
    auto& image = object.AddComponent<core::UiImage>();
    image.sprite = Sprite(sprite);
    image.color = image.sprite ? vec4(1.0f) : colour;
    image.sliced = sliced && image.sprite;
    return image;
  }

  core::GameObject& Button(const char* name, core::GameObject& parent, const Place& place, const char* sprite,
                           const char* pressedSprite, core::GameObject& target, const char* method) {
    core::GameObject& object = Widget(name, parent, place);
    Image(object, sprite, kButtonColour);
    auto& button = object.AddComponent<core::UiButton>();
    button.pressedSprite = Sprite(pressedSprite);
    button.onClick = {&target, method, std::nullopt};
    return object;
  }

 private:
  // Without registered art (some tests) the widgets are plain rectangles, with
  // no log line per missing sprite.
  const core::Sprite* Sprite(const char* path) const {
    if (!path || !engine_.resources().HasSprite(path)) return nullptr;
    return engine_.resources().FindSprite(path);
  }

  core::Engine& engine_;
};

// The red counter disc shows only while its counter has something to say.
class CounterBadge : public core::Component {
 public:
  CounterBadge(core::UiImage& disc, const core::UiText& count) : disc_(disc), count_(count) {}
  // After the screen has written its texts in the same pass (it was created first).
  void OnGui() override { disc_.gameObject().SetActive(!count_.text.empty()); }
  void OnStart() override { OnGui(); }

 private:
  core::UiImage& disc_;
  const core::UiText& count_;
};

constexpr vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0}, kCentre{0.5f, 0.5f};
constexpr vec2 kTopCentre{0.5f, 1};

core::GameObject& CanvasObject(core::Engine& engine, core::GameObject& parent, bool tall, int sortOrder) {
  core::GameObject& object = engine.CreateObject("Canvas", &parent);
  auto& canvas = object.AddComponent<core::Canvas>();
  // The reference follows the screen's shape so widgets keep their size on phones and desktops.
  canvas.referenceResolution = tall ? vec2{1080, 1920} : vec2{1920, 1080};
  canvas.matchWidthOrHeight = tall ? 0.0f : 1.0f;
  canvas.sortOrder = sortOrder;
  return object;
}

// The top bar with level, tiles and time; hint and reshuffle bottom right, home
// bottom left. On phones the game screen moves the bar down and the buttons up.
void BuildMenuPanel(core::Engine& engine, Layout& ui, bool tall, core::GameObject& screen) {
  core::GameObject& panel = engine.CreateObject("MenuPanel");
  core::GameObject& canvas = CanvasObject(engine, panel, tall, 0);

  core::GameObject& bar = ui.Widget("TopImage", canvas, {{0, 1}, {1, 1}, kTopCentre, {0, 0}, {0, 150}});
  ui.Image(bar, "UI/TopBar", kBarColour, true);

  const float third = tall ? 340.0f : 420.0f;
  const float barY = -75;
  const struct {
    const char* name;
    const char* caption;
    float x;
  } labels[] = {{"LevelText", "LEVEL", -third}, {"TilesText", "TILES", 0}, {"TimeText", "TIME", third}};
  for (const auto& l : labels) {
    core::UiText& value = ui.Label(l.name, canvas, {kTopCentre, kTopCentre, kCentre, {l.x, barY - 12}, {320, 80}}, 56);
    core::UiText& caption = ui.Label("Caption", value.gameObject(), {kTopCentre, kTopCentre, kCentre, {0, 2}, {320, 40}}, 26);
    caption.text = l.caption;
    caption.color = {0.75f, 0.82f, 0.95f, 1.0f};
  }

  const float button = 170;
  const float margin = tall ? 60.0f : 40.0f;
  struct CounterButton {
    const char* name;
    const char* sprite;
    const char* pressed;
    const char* method;
    float x;
  };
  const CounterButton counters[] = {
      {"PbReshuffle", "UI/ButtonReshuffle", "UI/ButtonReshufflePressed", "OnButtonReshuffle", -margin},
      {"PbHint", "UI/ButtonHint", "UI/ButtonHintPressed", "OnButtonHint", -margin - button - 30}};
  for (const auto& c : counters) {
    core::GameObject& b = ui.Button(c.name, canvas, {kBottomRight, kBottomRight, kBottomRight, {c.x, margin}, {button, button}},
                                    c.sprite, c.pressed, screen, c.method);
    core::GameObject& badge = ui.Widget("Badge", b, {kTopRight, kTopRight, kCentre, {-12, -12}, {64, 64}});
    core::UiImage& badgeImage = ui.Image(badge, "UI/Badge", kBadgeColour);
    core::UiText& count = ui.Label("Text", b, {kTopRight, kTopRight, kCentre, {-12, -12}, {64, 64}}, 36);
    b.AddComponent<CounterBadge>(badgeImage, count);  // on the button, which stays active
  }
  ui.Button("PbHome", canvas, {kBottomLeft, kBottomLeft, kBottomLeft, {margin, margin}, {button, button}}, "UI/ButtonHome",
            "UI/ButtonHomePressed", screen, "OnButtonHome");
}

// Hidden until the level is finished: the time, next level and back to the list.
void BuildFinalPanel(core::Engine& engine, Layout& ui, bool tall, core::GameObject& screen) {
  core::GameObject& panel = engine.CreateObject("FinalPanel");
  core::GameObject& canvas = CanvasObject(engine, panel, tall, 10);
  core::GameObject& box = ui.Widget("Box", canvas, {kCentre, kCentre, kCentre, {0, 0}, {720, 560}});
  const bool artPanel = ui.Image(box, "UI/Panel", kPanelColour, true).sprite != nullptr;
  core::GameObject& ribbon = ui.Widget("Ribbon", canvas, {kCentre, kCentre, kCentre, {0, 250}, {640, 150}});
  ui.Image(ribbon, "UI/Ribbon", {0.85f, 0.55f, 0.15f, 1.0f});
  ui.Label("Title", ribbon, {{0, 0}, {1, 1}, kCentre, {0, 8}, {0, 0}}, 60).text = "CLEARED";
  // Dark ink on the cream panel art, white on the plain dark stand-in.
  ui.Label("FinalTimeText", canvas, {kCentre, kCentre, kCentre, {0, 60}, {600, 140}}, 110).color =
      artPanel ? vec4{0.35f, 0.22f, 0.12f, 1.0f} : vec4{1.0f};
  ui.Button("PbNext", canvas, {kCentre, kCentre, kCentre, {130, -150}, {170, 170}}, "UI/ButtonNext",
            "UI/ButtonNextPressed", screen, "OnButtonPlay");
  ui.Button("PbHome", canvas, {kCentre, kCentre, kCentre, {-130, -150}, {170, 170}}, "UI/ButtonHome",
            "UI/ButtonHomePressed", screen, "OnButtonHome");
}

}  // namespace

void BuildMainGame(core::Engine& engine) {
  const vec2 screen = engine.screenSize();
  const bool tall = screen.x / screen.y < 1.0f;

  // The orbit centre and the parent of the tiles.
  core::GameObject& mast = engine.CreateObject("MjMast");

  core::GameObject& cameraObject = engine.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<core::Camera>();
  cameraObject.AddComponent<tessera::CameraProc>().target = &mast;

  auto& sun = engine.CreateObject("Sun");
  sun.transform().SetEulerAngles({40, -30, 0});
  sun.AddComponent<core::DirectionalLight>();

  core::GameObject& board = engine.CreateObject("Scripts");
  board.AddComponent<tessera::MakeCube>();
  board.AddComponent<tessera::FinalProc>();

  core::GameObject& screenObject = engine.CreateObject("PlayScript");
  screenObject.AddComponent<tessera::PlayScript>()._camPlayer = &camera;

  engine.CreateObject("SpecialEffects").AddComponent<tessera::SpecialEffectsScript>().fireEffect =
      tessera::kFinishBurstTemplate;

  Layout ui(engine);
  BuildMenuPanel(engine, ui, tall, screenObject);
  BuildFinalPanel(engine, ui, tall, screenObject);
}

void RegisterMainGameScenes(core::Engine& engine) {
  engine.RegisterScene(kClassicGameScene, BuildMainGame);
  engine.RegisterScene(kChallengeGameScene, BuildMainGame);
}

}  // namespace shell
