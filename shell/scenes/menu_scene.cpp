// "Menu": the title, continue and the three main buttons, the switch that dims blocked
// tiles, the theme panel and the help picture over everything. The top strip
// (kBannerStrip) stays free for the banner.

#include <algorithm>
#include <string>

#include "frontend/menu_script.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "shell/scenes/captions.h"
#include "shell/scenes/scene_layout.h"
#include "shell/scenes/scene_list.h"

namespace shell {

namespace {

constexpr vec4 kBackdropColour{0.10f, 0.16f, 0.26f, 1.0f};
constexpr vec4 kHelpColour{0.96f, 0.92f, 0.82f, 1.0f};
constexpr vec4 kChosenColour{0.95f, 0.75f, 0.25f, 1.0f};

struct MainButton {
  const char* name;
  const char* sprite;
  const char* method;
};
constexpr MainButton kMainButtons[] = {
    {"PbRandom", "MenuSprite/pb_classic", TESSERA_MESSAGE(tessera::MenuScript, OnButtonClassic)},
    {"PbChallenge", "MenuSprite/pb_challenge", TESSERA_MESSAGE(tessera::MenuScript, OnButtonChallenge)},
    {"PbHelp", "MenuSprite/pb_help", TESSERA_MESSAGE(tessera::MenuScript, OnButtonHelp)},
};

struct ThemeButton {
  const char* name;  // the chosen twin adds "1" to the name and the sprite
  const char* sprite;
};
// In theme-number order.
constexpr ThemeButton kThemeButtons[] = {
    {"PbStyleGm", "MenuSprite/style_gm"},
    {"PbStyleFruit", "MenuSprite/style_fruit"},
    {"PbStyleSymble", "MenuSprite/style_symble"},
    {"PbStyleStm", "MenuSprite/style_stm"},
};

// The menu is a column under the banner strip: the title, continue and the
// three main buttons, the dim switch and the theme panel at the bottom.
// Continue's place is kept while it is hidden, so the buttons never move under
// a finger when it shows. Sizes are those
// of a wide canvas (1080 high), scaled to fit whatever canvas the window
// gives, and up to a quarter larger on phones; spare height goes into the gaps.
constexpr vec2 kTitle{750, 200};
constexpr vec2 kMainButton{500, 152};
constexpr float kMainStep = 170;  // centre to centre
constexpr vec2 kSwitch{460, 80};
constexpr float kThemeSide = 180, kThemeGap = kThemeSide / 6;
constexpr float kThemesWidth = 4 * kThemeSide + 3 * kThemeGap;
constexpr float kGapUnderTitle = 30, kGapUnderButtons = 20, kGapOverThemes = 30;
constexpr float kTopPad = 10;
// Continue first, then the three main buttons: the steps between the first's
// centre and the last's.
constexpr float kColumnButtons = 3;

struct MenuColumn {
  float scale;
  float titleTop;    // from the canvas top
  float buttonsTop;  // top edge of the first main button
  float switchTop;
  float themesBottom;  // from the canvas bottom
};

MenuColumn FitColumn(vec2 canvas, bool tall) {
  const float bottom = tall ? 160.0f : 40.0f;
  const float room = canvas.y - kBannerStrip - kTopPad - bottom;
  const float buttons = kColumnButtons * kMainStep + kMainButton.y;
  const float content = kTitle.y + kGapUnderTitle + buttons + kGapUnderButtons + kSwitch.y + kGapOverThemes + kThemeSide;
  const float widest = std::max({kTitle.x, kMainButton.x, kThemesWidth});
  const float scale = std::min({tall ? 1.25f : 1.0f, room / content, (canvas.x - 80) / widest});
  // What is left over goes above the title, under it, and over the themes.
  const float spare = std::max(0.0f, room - content * scale) / 3;
  MenuColumn c{};
  c.scale = scale;
  c.titleTop = kBannerStrip + kTopPad + spare;
  c.buttonsTop = c.titleTop + (kTitle.y + kGapUnderTitle) * scale + spare;
  c.switchTop = c.buttonsTop + (buttons + kGapUnderButtons) * scale;
  c.themesBottom = bottom;
  return c;
}

void PlaceMainButtons(Layout& ui, core::GameObject& canvas, core::GameObject& screen, const MenuColumn& at) {
  const float k = at.scale;
  for (int i = 0; i < 3; ++i) {
    const MainButton& b = kMainButtons[i];
    const std::string pressed = std::string(b.sprite) + "1";
    const float y = at.buttonsTop + (kMainButton.y / 2 + kMainStep * static_cast<float>(i + 1)) * k;
    ui.Button(b.name, canvas, {kTopCentre, kTopCentre, kCentre, {0, -y}, kMainButton * k}, b.sprite, pressed.c_str(),
              screen, b.method);
  }
}

// Says whether blocked tiles are dimmed, after the screen's own frame step.
class DimSwitchText : public core::Component {
 public:
  DimSwitchText(const tessera::MenuScript& menu, core::UiText& text) : menu_(menu), text_(text) {}
  void OnStart() override { OnGui(); }
  void OnGui() override {
    if (shown_ && shownDim_ == menu_.DimBlocked) return;
    text_.text = Caption(menu_.DimBlocked ? "DIM BLOCKED: ON" : "DIM BLOCKED: OFF");
    shown_ = true;
    shownDim_ = menu_.DimBlocked;
  }
  // Follows the menu's switch in the same pass: nothing of its own.
  float NextChangeIn() const override { return kNoTimedChange; }

 private:
  const tessera::MenuScript& menu_;
  core::UiText& text_;
  bool shown_ = false;
  bool shownDim_ = false;
};

void PlaceDimSwitch(Layout& ui, core::GameObject& canvas, tessera::MenuScript& menu, const MenuColumn& at) {
  const float k = at.scale;
  core::UiButton& button =
      ui.Button("PbDim", canvas, {kTopCentre, kTopCentre, kTopCentre, {0, -at.switchTop}, kSwitch * k}, "UI/Button",
                "UI/ButtonPressed", menu.gameObject(), TESSERA_MESSAGE(tessera::MenuScript, OnButtonDim));
  button.gameObject().GetComponent<core::UiImage>()->sliced = ui.Sprite("UI/Button") != nullptr;
  core::UiText& text = ui.Label("Text", button.gameObject(), {{0, 0}, {1, 1}, kCentre, {0, 2 * k}, {0, 0}}, 34 * k);
  if (!ui.placing()) button.gameObject().AddComponent<DimSwitchText>(menu, text);
}

// Each theme has its button and, in the same place, the chosen look; both
// choose the theme, so pressing the chosen one still counts as a choice.
void PlaceStylePanel(Layout& ui, core::GameObject& canvas, core::GameObject& screen, const MenuColumn& at) {
  const float side = kThemeSide * at.scale, gap = kThemeGap * at.scale;
  core::GameObject& panel = ui.Widget("StylePanel", canvas,
                                      {kBottomCentre, kBottomCentre, kBottomCentre, {0, at.themesBottom}, {4 * side + 3 * gap, side}});
  for (int i = 0; i < 4; ++i) {
    const ThemeButton& t = kThemeButtons[i];
    const Place place{kLeftCentre, kLeftCentre, kLeftCentre, {static_cast<float>(i) * (side + gap), 0}, {side, side}};
    ui.Button(t.name, panel, place, t.sprite, t.sprite, screen, TESSERA_MESSAGE(tessera::MenuScript, OnButtonStyle), i);
    const std::string chosenName = std::string(t.name) + "1";
    const std::string chosenSprite = std::string(t.sprite) + "1";
    core::UiButton& chosen =
        ui.Button(chosenName, panel, place, chosenSprite.c_str(), chosenSprite.c_str(), screen, TESSERA_MESSAGE(tessera::MenuScript, OnButtonStyle), i);
    if (!chosen.gameObject().GetComponent<core::UiImage>()->sprite)
      chosen.gameObject().GetComponent<core::UiImage>()->color = kChosenColour;
  }
}

// Continue shows only while a level is kept, at the head of the column.
void PlaceContinue(Layout& ui, core::GameObject& canvas, core::GameObject& screen, const MenuColumn& at) {
  const float k = at.scale;
  core::UiButton& continueButton = ui.Button(
      "PbContinue", canvas, {kTopCentre, kTopCentre, kCentre, {0, -(at.buttonsTop + kMainButton.y / 2 * k)}, kMainButton * k},
      "MenuSprite/pb_continue", "MenuSprite/pb_continue1", screen, TESSERA_MESSAGE(tessera::MenuScript, OnButtonContinue));
  if (!ui.placing()) continueButton.gameObject().SetActive(false);
}

void PlaceMenu(Layout& ui, core::GameObject& canvas, tessera::MenuScript& menu) {
  const vec2 size = ui.CanvasSize();
  const bool tall = ui.tall();
  const MenuColumn at = FitColumn(size, tall);
  core::GameObject& screen = menu.gameObject();

  // A square backdrop that covers either shape without stretching.
  const float cover = std::max(size.x, size.y);
  ui.ImageWidget("Background", canvas, {kCentre, kCentre, kCentre, {0, 0}, {cover, cover}}, "MenuSprite/background",
                 kBackdropColour);
  ui.ImageWidget("Title", canvas, {kTopCentre, kTopCentre, kTopCentre, {0, -at.titleTop}, kTitle * at.scale},
                 "MenuSprite/logo", kButtonColour);
  PlaceMainButtons(ui, canvas, screen, at);
  PlaceDimSwitch(ui, canvas, menu, at);
  PlaceStylePanel(ui, canvas, screen, at);
  PlaceContinue(ui, canvas, screen, at);

  // Last, so it draws over the buttons and takes the presses that land on it;
  // centred in the room under the banner strip.
  const float help = std::min({tall ? 1000.0f : 940.0f, size.y - kBannerStrip - 20, size.x - 40});
  core::GameObject& dialog = ui.ImageWidget("HelpDialog", canvas, {kCentre, kCentre, kCentre, {0, -kBannerStrip / 2}, {help, help}},
                                            "MenuSprite/help", kHelpColour);
  if (ui.placing()) return;
  dialog.GetComponent<core::UiImage>()->raycastTarget = true;
  // Hidden from the first frame on: a press may come before the screen starts.
  dialog.SetActive(false);
}

}  // namespace

void BuildMenuScene(core::Engine& engine) {
  Layout ui(engine);
  core::GameObject& screen = engine.CreateObject("MenuScript");
  tessera::MenuScript* menu = &screen.AddComponent<tessera::MenuScript>();
  AddScreenKeys(ui);
  ui.Panel("MenuPanel", 0, [menu](Layout& l, core::GameObject& canvas) { PlaceMenu(l, canvas, *menu); });
}

}  // namespace shell
