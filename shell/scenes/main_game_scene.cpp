#include "shell/scenes/scene_list.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "board/make_cube.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/rendering.h"
#include "platform/core/ui.h"
#include "play/board_lens.h"
#include "play/camera_proc.h"
#include "play/finish_effect.h"
#include "play/play_resources.h"
#include "play/keyboard_play.h"
#include "play/pause_script.h"
#include "play/play_script.h"
#include "play/saved_game_keeper.h"
#include "play/tile_cues.h"
#include "progress/sound_setting.h"
#include "shell/scenes/captions.h"
#include "shell/scenes/scene_layout.h"
#include "shell/scenes/scene_list.h"

namespace shell {

namespace {

using core::vec2;
using core::vec4;

constexpr vec4 kBarColour{0.12f, 0.16f, 0.24f, 0.92f};
constexpr vec4 kBadgeColour{0.85f, 0.25f, 0.22f, 1.0f};
constexpr vec4 kPanelColour{0.10f, 0.12f, 0.18f, 0.95f};
// A button with nothing to do for now is drawn greyed and see-through.
constexpr vec4 kSpentTint{0.55f, 0.55f, 0.55f, 0.6f};
constexpr vec4 kPauseColour{0.07f, 0.09f, 0.14f, 1.0f};

// The red counter disc shows only while its counter has something to say; a
// button whose allowance is spent looks it, though a press still reaches its handler.
class CounterBadge : public core::Component {
 public:
  CounterBadge(core::UiImage& disc, const core::UiText& count, core::UiImage& face)
      : disc_(disc), count_(count), face_(face), colour_(face.color) {}
  // After the screen has written its texts in the same pass (it was created first).
  void OnGui() override {
    const bool left = !count_.text.empty();
    disc_.gameObject().SetActive(left);
    face_.color = left ? colour_ : colour_ * kSpentTint;
  }
  void OnStart() override { OnGui(); }
  // Follows the count in the same pass: nothing of its own.
  float NextChangeIn() const override { return kNoTimedChange; }

 private:
  core::UiImage& disc_;
  const core::UiText& count_;
  core::UiImage& face_;
  vec4 colour_;
};

// Undo and redo look spent while the board has nothing to take back or replay.
class HistoryLook : public core::Component {
 public:
  HistoryLook(core::UiImage& face, const tessera::MakeCube& board, bool redo)
      : face_(face), board_(board), redo_(redo), colour_(face.color) {}
  void OnGui() override { face_.color = (redo_ ? board_.CanRedo() : board_.CanUndo()) ? colour_ : colour_ * kSpentTint; }
  void OnStart() override { OnGui(); }
  // Follows the board in the same pass: nothing of its own.
  float NextChangeIn() const override { return kNoTimedChange; }

 private:
  core::UiImage& face_;
  const tessera::MakeCube& board_;
  bool redo_;
  vec4 colour_;
};

// The top bar with level, tiles and time, under the banner strip; hint and
// reshuffle bottom right, home bottom left. On phones the game screen moves
// the bar further down and the buttons up.
void PlaceMenuPanel(Layout& ui, core::GameObject& canvas, core::GameObject& screen, const tessera::MakeCube& board) {
  const bool tall = ui.tall();
  core::GameObject& bar = ui.Widget("TopImage", canvas, {{0, 1}, {1, 1}, kTopCentre, {0, -kBannerStrip}, {0, 150}});
  ui.Image(bar, "UI/TopBar", kBarColour, true);

  // The three labels spread over the bar, closer together on a narrow canvas.
  constexpr float kLabelWidth = 320;
  const float third = std::clamp((ui.CanvasSize().x - kLabelWidth) / 2 - 40, 300.0f, 420.0f);
  const float barY = -kBannerStrip - 75;
  const struct {
    const char* name;
    const char* caption;
    float x;
  } labels[] = {{"LevelText", "LEVEL", -third}, {"TilesText", "TILES (PAIRS)", 0}, {"TimeText", "TIME", third}};
  for (const auto& l : labels) {
    core::UiText& value =
        ui.Label(l.name, canvas, {kTopCentre, kTopCentre, kCentre, {l.x, barY - 12}, {kLabelWidth, 80}}, 56);
    core::UiText& caption =
        ui.Label("Caption", value.gameObject(), {kTopCentre, kTopCentre, kCentre, {0, 2}, {kLabelWidth, 40}}, 26);
    caption.text = Caption(l.caption);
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
      {"PbReshuffle", "UI/ButtonReshuffle", "UI/ButtonReshufflePressed", TESSERA_MESSAGE(tessera::PlayScript, OnButtonReshuffle), -margin},
      {"PbHint", "UI/ButtonHint", "UI/ButtonHintPressed", TESSERA_MESSAGE(tessera::PlayScript, OnButtonHint), -margin - button - 30}};
  for (const auto& c : counters) {
    core::GameObject& b =
        ui.Button(c.name, canvas, {kBottomRight, kBottomRight, kBottomRight, {c.x, margin}, {button, button}}, c.sprite,
                  c.pressed, screen, c.method)
            .gameObject();
    core::GameObject& badge = ui.Widget("Badge", b, {kTopRight, kTopRight, kCentre, {-12, -12}, {64, 64}});
    core::UiImage& badgeImage = ui.Image(badge, "UI/Badge", kBadgeColour);
    if (!ui.placing()) badge.SetActive(false);  // until its counter has something to say
    core::UiText& count = ui.Label("Text", b, {kTopRight, kTopRight, kCentre, {-12, -12}, {64, 64}}, 36);
    if (!ui.placing())  // on the button, which stays active
      b.AddComponent<CounterBadge>(badgeImage, count, *b.GetComponent<core::UiImage>());
  }
  ui.Button("PbHome", canvas, {kBottomLeft, kBottomLeft, kBottomLeft, {margin, margin}, {button, button}}, "UI/ButtonHome",
            "UI/ButtonHomePressed", screen, TESSERA_MESSAGE(tessera::PlayScript, OnButtonHome));

  // Undo, redo and restart: a small column of their own on home, undo nearest.
  // Standing in the left margin it costs the board little width, where a row
  // above home would cost a squarish window the height the board needs.
  constexpr float small = 96, gap = 12;
  const vec2 anchor = kBottomLeft;
  const vec2 first{margin, margin + button + 14};
  const struct {
    const char* name;
    const char* sprite;
    const char* pressed;
    const char* method;
  } history[] = {
      {"PbUndo", "UI/ButtonUndo", "UI/ButtonUndoPressed", TESSERA_MESSAGE(tessera::PlayScript, OnButtonUndo)},
      {"PbRedo", "UI/ButtonRedo", "UI/ButtonRedoPressed", TESSERA_MESSAGE(tessera::PlayScript, OnButtonRedo)},
      {"PbRestart", "UI/ButtonRestart", "UI/ButtonRestartPressed", TESSERA_MESSAGE(tessera::PlayScript, OnButtonRestart)},
  };
  float y = first.y;
  for (const auto& h : history) {
    core::GameObject& b = ui.Button(h.name, canvas, {anchor, anchor, kBottomLeft, {first.x, y}, {small, small}}, h.sprite,
                                    h.pressed, screen, h.method)
                              .gameObject();
    y += small + gap;
    if (!ui.placing() && h.name != std::string_view("PbRestart"))
      b.AddComponent<HistoryLook>(*b.GetComponent<core::UiImage>(), board, h.name == std::string_view("PbRedo"));
  }

  // Brief notes over the board, under the top bar, shown by the screen; hidden until then.
  const struct {
    const char* name;
    const char* text;
  } notes[] = {{"NoteUndoStops", "Undo stops at the last shuffle"}, {"NoteShuffling", "No pairs left — shuffling"}};
  for (const auto& n : notes) {
    core::GameObject& note =
        ui.ImageWidget(n.name, canvas, {kCentre, kCentre, kCentre, {0, tall ? 420.0f : 200.0f}, {900, 90}}, "UI/TopBar",
                       kBarColour, true);
    ui.Label("Text", note, kFill, 44).text = Caption(n.text);
    if (!ui.placing()) note.SetActive(false);
  }
}

// Hidden until the level is finished: the time, next level and back to the list.
void PlaceFinalPanel(Layout& ui, core::GameObject& canvas, core::GameObject& screen) {
  core::GameObject& box = ui.Widget("Box", canvas, {kCentre, kCentre, kCentre, {0, 0}, {720, 560}});
  const bool artPanel = ui.Image(box, "UI/Panel", kPanelColour, true).sprite != nullptr;
  core::GameObject& ribbon = ui.Widget("Ribbon", canvas, {kCentre, kCentre, kCentre, {0, 250}, {640, 150}});
  ui.Image(ribbon, "UI/Ribbon", {0.85f, 0.55f, 0.15f, 1.0f});
  ui.Label("Title", ribbon, {{0, 0}, {1, 1}, kCentre, {0, 8}, {0, 0}}, 60).text = Caption("CLEARED");
  // Dark ink on the cream panel art, white on the plain dark stand-in.
  const vec4 ink = artPanel ? vec4{0.35f, 0.22f, 0.12f, 1.0f} : vec4{1.0f};
  ui.Label("FinalTimeText", canvas, {kCentre, kCentre, kCentre, {0, 80}, {600, 130}}, 110).color = ink;
  core::UiText& newBest = ui.Label("FinalNewBest", canvas, {kCentre, kCentre, kCentre, {0, 165}, {600, 50}}, 40);
  newBest.text = Caption("New best!");
  newBest.color = {0.85f, 0.3f, 0.1f, 1.0f};
  if (!ui.placing()) newBest.gameObject().SetActive(false);
  // The level and the best time side by side, each under its caption.
  const struct {
    const char* name;
    const char* caption;
    float x;
  } facts[] = {{"FinalLevelText", "LEVEL", -160}, {"FinalBestText", "BEST", 160}};
  for (const auto& f : facts) {
    core::UiText& value = ui.Label(f.name, canvas, {kCentre, kCentre, kCentre, {f.x, -35}, {300, 60}}, 48);
    value.color = ink;
    core::UiText& caption = ui.Label("Caption", value.gameObject(), {kTopCentre, kTopCentre, kCentre, {0, 10}, {300, 30}}, 24);
    caption.text = Caption(f.caption);
    caption.color = ink * vec4{1, 1, 1, 0.75f};
  }
  ui.Button("PbNext", canvas, {kCentre, kCentre, kCentre, {130, -150}, {170, 170}}, "UI/ButtonNext",
            "UI/ButtonNextPressed", screen, TESSERA_MESSAGE(tessera::PlayScript, OnButtonPlay));
  ui.Button("PbHome", canvas, {kCentre, kCentre, kCentre, {-130, -150}, {170, 170}}, "UI/ButtonHome",
            "UI/ButtonHomePressed", screen, TESSERA_MESSAGE(tessera::PlayScript, OnButtonHome));
}

// Pause and sound in the bottom row beside home, on every shape, so that the
// board's lens keeps clear of them as it does of the corner buttons.
void PlaceSideButtons(Layout& ui, core::GameObject& canvas, core::GameObject& pause, tessera::SoundSwitch& sound) {
  constexpr float kSide = 130, kGap = 30, kCorner = 170;
  const float margin = ui.tall() ? 60.0f : 40.0f;  // the corner buttons'
  const float x = margin + kCorner + kGap, y = margin + (kCorner - kSide) / 2;
  ui.Button("PbPause", canvas, {kBottomLeft, kBottomLeft, kBottomLeft, {x, y}, {kSide, kSide}}, "UI/ButtonPause",
            "UI/ButtonPausePressed", pause, TESSERA_MESSAGE(tessera::PauseScript, OnButtonPause));
  core::UiButton& soundButton =
      ui.Button("PbSound", canvas, {kBottomLeft, kBottomLeft, kBottomLeft, {x + kSide + kGap, y}, {kSide, kSide}},
                "UI/ButtonSoundOn", "UI/ButtonSoundOnPressed", sound.gameObject(),
                TESSERA_MESSAGE(tessera::SoundSwitch, OnButtonSound));
  if (ui.placing()) return;
  sound.ShowOn(&soundButton, {ui.Sprite("UI/ButtonSoundOn"), ui.Sprite("UI/ButtonSoundOnPressed"),
                              ui.Sprite("UI/ButtonSoundOff"), ui.Sprite("UI/ButtonSoundOffPressed")});
}

// Over everything while paused, the board included, so a pause gives no free
// look; hidden until then.
void PlacePausePanel(Layout& ui, core::GameObject& canvas) {
  core::GameObject& cover = ui.ImageWidget("Cover", canvas, kFill, nullptr, kPauseColour);
  // Presses below the banner strip are the pause's; the banner's own stay the banner's.
  core::GameObject& catcher = ui.ImageWidget(
      "Catcher", cover, {{0, 0}, {1, 1}, kCentre, {0, -kBannerStrip / 2}, {0, -kBannerStrip}}, nullptr, vec4{0.0f});
  if (!ui.placing()) catcher.GetComponent<core::UiImage>()->raycastTarget = true;
  ui.Label("Title", canvas, {kCentre, kCentre, kCentre, {0, 60}, {900, 160}}, 120).text = Caption("PAUSED");
  core::UiText& hint = ui.Label("Hint", canvas, {kCentre, kCentre, kCentre, {0, -60}, {1000, 60}}, 40);
  hint.text = Caption("PRESS ANY KEY OR TAP TO GO ON");
  hint.color = {0.75f, 0.82f, 0.95f, 1.0f};
}

}  // namespace

void BuildMainGame(core::Engine& engine) {
  Layout ui(engine);

  // The orbit centre and the parent of the tiles.
  core::GameObject& mast = engine.CreateObject("MjMast");

  core::GameObject& cameraObject = engine.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<core::Camera>();
  cameraObject.AddComponent<tessera::CameraProc>().target = &mast;
  auto& lens = cameraObject.AddComponent<tessera::BoardLens>();

  auto& sun = engine.CreateObject("Sun");
  sun.transform().SetEulerAngles({40, -30, 0});
  sun.AddComponent<core::DirectionalLight>();

  core::GameObject& board = engine.CreateObject("Scripts");
  const tessera::MakeCube& cube = board.AddComponent<tessera::MakeCube>();
  board.AddComponent<tessera::FinalProc>();
  board.AddComponent<tessera::TileCues>();  // after the board: it hears each pick once the board has

  core::GameObject& screenObject = engine.CreateObject("PlayScript");
  screenObject.AddComponent<tessera::PlayScript>()._camPlayer = &camera;
  // After the screen: it reads what the screen has done in each step.
  screenObject.AddComponent<tessera::SavedGameKeeper>();

  engine.CreateObject("SpecialEffects").AddComponent<tessera::SpecialEffectsScript>().fireEffect =
      tessera::kFinishBurstTemplate;

  core::GameObject* pause = &engine.CreateObject("Pause");
  pause->AddComponent<tessera::PauseScript>();
  // It waits for the press that ends the pause while the rest of the scene stands.
  engine.RunWhileHeld(pause);
  const ScreenKeys keys = AddScreenKeys(ui);
  keys.focus.source = &engine.CreateObject("KeyboardPlay").AddComponent<tessera::KeyboardPlay>();
  tessera::SoundSwitch* sound = &keys.sound;

  core::GameObject* screen = &screenObject;
  const tessera::MakeCube* rules = &cube;
  ui.Panel("MenuPanel", 0, [screen, pause, sound, rules](Layout& l, core::GameObject& canvas) {
    PlaceMenuPanel(l, canvas, *screen, *rules);
    PlaceSideButtons(l, canvas, *pause, *sound);
  });
  ui.Panel(tessera::PauseScript::kPanel, 20, [](Layout& l, core::GameObject& canvas) { PlacePausePanel(l, canvas); })
      .parent()
      ->SetActive(false);
  // Hidden from the first frame on, even when the screen starts late (under an advert).
  ui.Panel("FinalPanel", 10, [screen](Layout& l, core::GameObject& canvas) { PlaceFinalPanel(l, canvas, *screen); })
      .parent()
      ->SetActive(false);
  // The board is framed in the room under the top bar, clear of the buttons.
  lens.topBar = engine.Find("MenuPanel/Canvas/TopImage")->GetComponent<core::UiRect>();
  for (const char* button : {"MenuPanel/Canvas/PbHome", "MenuPanel/Canvas/PbHint", "MenuPanel/Canvas/PbReshuffle",
                             "MenuPanel/Canvas/PbPause", "MenuPanel/Canvas/PbSound"})
    lens.cornerButtons.push_back(engine.Find(button)->GetComponent<core::UiRect>());
  for (const char* button : {"MenuPanel/Canvas/PbUndo", "MenuPanel/Canvas/PbRedo", "MenuPanel/Canvas/PbRestart"})
    lens.columnButtons.push_back(engine.Find(button)->GetComponent<core::UiRect>());
}

}  // namespace shell
