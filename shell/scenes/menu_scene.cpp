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
    {"PbRandom", "MenuSprite/pb_classic", "OnButtonClassic"},
    {"PbChallenge", "MenuSprite/pb_challenge", "OnButtonChallenge"},
    {"PbHelp", "MenuSprite/pb_help", "OnButtonHelp"},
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

void BuildMainButtons(Layout& ui, core::GameObject& canvas, core::GameObject& screen, bool tall) {
  const vec2 size{560, 170};
  const float top = tall ? 80.0f : 150.0f;  // the first button's centre above the middle
  const float step = tall ? 210.0f : 190.0f;
  for (int i = 0; i < 3; ++i) {
    const MainButton& b = kMainButtons[i];
    const std::string pressed = std::string(b.sprite) + "1";
    ui.Button(b.name, canvas, {kCentre, kCentre, kCentre, {0, top - step * static_cast<float>(i)}, size}, b.sprite,
              pressed.c_str(), screen, b.method);
  }
}

// Each theme has its button and, in the same place, the chosen look; both
// choose the theme, so pressing the chosen one still counts as a choice.
void BuildStylePanel(Layout& ui, core::GameObject& canvas, core::GameObject& screen, bool tall) {
  const float side = 220, gap = 36;
  const float width = 4 * side + 3 * gap;
  core::GameObject& panel =
      ui.Widget("StylePanel", canvas, {kBottomCentre, kBottomCentre, kBottomCentre, {0, tall ? 220.0f : 60.0f}, {width, side}});
  for (int i = 0; i < 4; ++i) {
    const ThemeButton& t = kThemeButtons[i];
    const Place place{kLeftCentre, kLeftCentre, kLeftCentre, {static_cast<float>(i) * (side + gap), 0}, {side, side}};
    ui.Button(t.name, panel, place, t.sprite, t.sprite, screen, "OnButtonStyle", i);
    const std::string chosenName = std::string(t.name) + "1";
    const std::string chosenSprite = std::string(t.sprite) + "1";
    core::UiButton& chosen =
        ui.Button(chosenName, panel, place, chosenSprite.c_str(), chosenSprite.c_str(), screen, "OnButtonStyle", i);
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

  core::GameObject& canvas = ui.Panel("MenuPanel");
  ui.ImageWidget("Background", canvas, kFill, "MenuSprite/background", kBackdropColour);
  ui.ImageWidget("Title", canvas, {kTopCentre, kTopCentre, kTopCentre, {0, tall ? -260.0f : -140.0f}, tall ? vec2{1000, 267} : vec2{900, 240}},
                 "MenuSprite/logo", kButtonColour);
  BuildMainButtons(ui, canvas, screen, tall);
  BuildStylePanel(ui, canvas, screen, tall);

  // Last, so it draws over the buttons and takes the presses that land on it;
  // on wide screens centred in the room under the banner strip.
  const float help = tall ? 1000.0f : 940.0f;
  const vec2 helpAt{0, tall ? 0.0f : -kBannerStrip / 2};
  core::GameObject& dialog =
      ui.ImageWidget("HelpDialog", canvas, {kCentre, kCentre, kCentre, helpAt, {help, help}}, "MenuSprite/help", kHelpColour);
  dialog.GetComponent<core::UiImage>()->raycastTarget = true;
}

}  // namespace shell
