// "Menu": the title, the three main buttons, the theme panel and the help
// picture over everything. The top strip (kBannerStrip) stays free for the banner.

#include "frontend/menu_script.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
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

// Distances from the top of the canvas, in reference units, below the
// banner's strip; wide screens (1080 high) and tall ones (1920 high).
struct MenuLayout {
  float titleTop;
  vec2 titleSize;
  float firstButton;  // centre of the first main button
  float buttonStep;
  vec2 buttonSize;
  float styleBottom;  // the theme panel's distance from the bottom
  float styleSide;
};
constexpr MenuLayout kWide{130, {750, 200}, 420, 170, {500, 152}, 40, 180};
constexpr MenuLayout kTall{260, {1000, 267}, 760, 210, {620, 188}, 220, 220};

void BuildMainButtons(Layout& ui, core::GameObject& canvas, core::GameObject& screen, const MenuLayout& at) {
  for (int i = 0; i < 3; ++i) {
    const MainButton& b = kMainButtons[i];
    const std::string pressed = std::string(b.sprite) + "1";
    const float y = at.firstButton + at.buttonStep * static_cast<float>(i);
    ui.Button(b.name, canvas, {kTopCentre, kTopCentre, kCentre, {0, -y}, at.buttonSize}, b.sprite, pressed.c_str(), screen,
              b.method);
  }
}

// Each theme has its button and, in the same place, the chosen look; both
// choose the theme, so pressing the chosen one still counts as a choice.
void BuildStylePanel(Layout& ui, core::GameObject& canvas, core::GameObject& screen, const MenuLayout& at) {
  const float side = at.styleSide, gap = side / 6;
  const float width = 4 * side + 3 * gap;
  core::GameObject& panel =
      ui.Widget("StylePanel", canvas, {kBottomCentre, kBottomCentre, kBottomCentre, {0, at.styleBottom}, {width, side}});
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

}  // namespace

void BuildMenuScene(core::Engine& engine) {
  Layout ui(engine);
  const bool tall = ui.tall();
  core::GameObject& screen = engine.CreateObject("MenuScript");
  screen.AddComponent<tessera::MenuScript>();

  const MenuLayout& at = tall ? kTall : kWide;

  core::GameObject& canvas = ui.Panel("MenuPanel");
  // A square backdrop that covers either shape without stretching.
  ui.ImageWidget("Background", canvas, {kCentre, kCentre, kCentre, {0, 0}, {1920, 1920}}, "MenuSprite/background",
                 kBackdropColour);
  ui.ImageWidget("Title", canvas, {kTopCentre, kTopCentre, kTopCentre, {0, -at.titleTop}, at.titleSize},
                 "MenuSprite/logo", kButtonColour);
  BuildMainButtons(ui, canvas, screen, at);
  BuildStylePanel(ui, canvas, screen, at);
  // Beside the first button on wide screens, under the last on tall ones;
  // hidden until the screen finds a game to continue.
  const vec2 continueAt = tall ? vec2{0, -(at.firstButton + 3 * at.buttonStep - 5)}
                               : vec2{at.buttonSize.x + 60, -at.firstButton};
  ui.Button("PbContinue", canvas, {kTopCentre, kTopCentre, kCentre, continueAt, at.buttonSize}, "MenuSprite/pb_continue",
            "MenuSprite/pb_continue1", screen, TESSERA_MESSAGE(tessera::MenuScript, OnButtonContinue))
      .gameObject()
      .SetActive(false);

  // Last, so it draws over the buttons and takes the presses that land on it;
  // on wide screens centred in the room under the banner strip.
  const float help = tall ? 1000.0f : 940.0f;
  const vec2 helpAt{0, tall ? 0.0f : -kBannerStrip / 2};
  core::GameObject& dialog =
      ui.ImageWidget("HelpDialog", canvas, {kCentre, kCentre, kCentre, helpAt, {help, help}}, "MenuSprite/help", kHelpColour);
  dialog.GetComponent<core::UiImage>()->raycastTarget = true;
  // Hidden from the first frame on: a press may come before the screen starts.
  dialog.SetActive(false);
}

}  // namespace shell
