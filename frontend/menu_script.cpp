/*
 * Drives the main menu from button messages, with the choices kept in the statics it inherits from
 * SelectionStatics. OnStart resets the selections, reads the stored settings and only then sets up
 * the panels, which display them. Buttons are ignored while the help picture is open or a
 * cool-down runs. Picking a theme changes the static and the highlight at once, but the settings
 * are handed to the store when the player leaves for a mode or a continued game. The help picture
 * is opened by a button and closed by OnGui.
 */
#include "frontend/menu_script.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ui.h"
#include "progress/advert_requests.h"
#include "progress/boot_statics.h"
#include "progress/scene_names.h"
#include "play/continue_game.h"
#include "progress/view_settings.h"

namespace tessera {

namespace {

constexpr float kStyleCoolDown = 0.2f;
constexpr float kLeaveCoolDown = 0.5f;

struct ChineseButton {
  const char* name;
  const char* sprite;
};
// Each pressed sprite is the normal one with "1" appended.
constexpr ChineseButton kChineseButtons[] = {
    {"PbRandom", "MenuSprite/pb_classic_zh"},
    {"PbChallenge", "MenuSprite/pb_challenge_zh"},
    {"PbHelp", "MenuSprite/pb_help_zh"},
    {"PbContinue", "MenuSprite/pb_continue_zh"},
};

// Accepts null, so an object that the scene lacks is simply passed over.
void Show(core::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// ------------------------------------------------------------ start-up

void MenuScript::OnStart() {
  SettingChanged = false;
  SelLevelA = 0;
  SelLevelB = 0;
  SelPageA = 0;
  SelPageB = 0;
  SelThemes = 0;
  MainPage = 0;
  Langauge = BootStatics::Langauge;
  AdvertRequests::BannerViewReloadFlag = true;
  ReadSetting(engine().prefs());
  DimBlocked = ReadDimBlocked(engine().prefs());
  InitMenuPanel();
  InitStylePanel();
  InitContinue();
}

void MenuScript::InitContinue() {
  PbContinue = engine().Find(std::string(kCanvas) + "PbContinue");
  // The button is hidden outright, not greyed, when there is no game to go back to.
  Show(PbContinue, ContinuableGame(engine().prefs(), engine().log()).has_value());
}

void MenuScript::InitMenuPanel() {
  core::Engine& e = engine();
  const std::string canvas = kCanvas;
  HelpDialog = e.Find(canvas + "HelpDialog");
  // In other languages the sprites set in the scene stay; both paths end with the help picture
  // hidden.
  if (Langauge == kChineseLanguage) {
    core::Resources& art = e.resources();
    if (core::GameObject* title = e.Find(canvas + "Title"))
      if (auto* image = title->GetComponent<core::UiImage>()) image->sprite = art.FindSprite("MenuSprite/logo_zh");
    if (HelpDialog)
      if (auto* image = HelpDialog->GetComponent<core::UiImage>()) image->sprite = art.FindSprite("MenuSprite/help_zh");
    Show(HelpDialog, false);
    for (const ChineseButton& b : kChineseButtons) {
      core::GameObject* object = e.Find(canvas + b.name);
      if (!object) continue;
      if (auto* image = object->GetComponent<core::UiImage>()) image->sprite = art.FindSprite(b.sprite);
      // PbHelp, for example, gets "MenuSprite/pb_help_zh" and, while pressed,
      // "MenuSprite/pb_help_zh1".
      if (auto* button = object->GetComponent<core::UiButton>())
        button->pressedSprite = art.FindSprite(std::string(b.sprite) + "1");
    }
    return;
  }
  Show(HelpDialog, false);
}

void MenuScript::InitStylePanel() {
  core::Engine& e = engine();
  const std::string panel = kStylePanel;
  // Each theme has two objects, the plain button and, with "1" at the end of its name, the chosen
  // one; SetStyleStatus shows one of the two.
  PbStyleGm = e.Find(panel + "PbStyleGm");
  PbStyleGm1 = e.Find(panel + "PbStyleGm1");
  PbStyleFruit = e.Find(panel + "PbStyleFruit");
  PbStyleFruit1 = e.Find(panel + "PbStyleFruit1");
  PbStyleSymble = e.Find(panel + "PbStyleSymble");
  PbStyleSymble1 = e.Find(panel + "PbStyleSymble1");
  PbStyleStm = e.Find(panel + "PbStyleStm");
  PbStyleStm1 = e.Find(panel + "PbStyleStm1");
  SetStyleStatus();
}

// Puts all four themes back to plain before marking one, so it needs no memory of the previous
// choice. SelStyle 2 hides PbStyleSymble and shows PbStyleSymble1; a value outside 1 to 3 marks
// the Gm pair, in line with the fallback of the material tables.
void MenuScript::SetStyleStatus() {
  for (core::GameObject* plain : {PbStyleGm, PbStyleFruit, PbStyleSymble, PbStyleStm}) Show(plain, true);
  for (core::GameObject* chosen : {PbStyleGm1, PbStyleFruit1, PbStyleSymble1, PbStyleStm1}) Show(chosen, false);
  core::GameObject* plain = PbStyleGm;
  core::GameObject* chosen = PbStyleGm1;
  switch (SelStyle) {
    case 1:
      plain = PbStyleFruit, chosen = PbStyleFruit1;
      break;
    case 2:
      plain = PbStyleSymble, chosen = PbStyleSymble1;
      break;
    case 3:
      plain = PbStyleStm, chosen = PbStyleStm1;
      break;
    default:
      break;
  }
  Show(plain, false);
  Show(chosen, true);
}

// ------------------------------------------------------------ frame and GUI

void MenuScript::OnFrame() {
  // Counts on until the value is below zero, because NextChangeIn reports a pending change for as
  // long as it is zero or more.
  if (KeyBusyTime >= 0) KeyBusyTime -= engine().deltaTime();
}

// The tap that closes the help picture may land anywhere; from the keyboard,
// Enter or Space closes it, though not the press that opened it.
void MenuScript::OnGui() {
  if (MainPage != kHelpOpen) return;
  const core::Input& input = engine().input();
  const bool key = KeyBusyTime <= 0 && (input.GetKeyDown(core::Key::Return) || input.GetKeyDown(core::Key::Space));
  if (!input.PrimaryButtonDown() && !key) return;
  MainPage = 0;
  Show(HelpDialog, false);
  // Without a new cool-down, the tap that closes the picture could also press a menu button lying
  // under it.
  KeyBusyTime = kLeaveCoolDown;
}

// ------------------------------------------------------------ buttons

void MenuScript::OnButtonStyle(int rei) {
  if (Busy()) return;
  KeyBusyTime = kStyleCoolDown;
  // Remembered until the player leaves the menu, when it is passed to WriteSetting.
  SettingChanged = true;
  SelStyle = rei;
  SetStyleStatus();
}

// Stored at once: unlike the theme it is no choice made on the way to a mode.
void MenuScript::OnButtonDim() {
  if (Busy()) return;
  KeyBusyTime = kStyleCoolDown;
  DimBlocked = !DimBlocked;
  WriteDimBlocked(engine().prefs(), DimBlocked);
}

void MenuScript::OnButtonClassic() {
  if (Busy()) return;
  KeyBusyTime = kLeaveCoolDown;
  // 0 stands for the classic mode, 1 for the challenge.
  SelThemes = 0;
  // The level select opens at the page held here, so this makes it start at the first one.
  SelPageA = 0;
  WriteSetting(engine().prefs(), SettingChanged);
  engine().LoadScene(scenes::kClassicSelect);
}

void MenuScript::OnButtonChallenge() {
  if (Busy()) return;
  SelThemes = 1;
  KeyBusyTime = kLeaveCoolDown;
  WriteSetting(engine().prefs(), SettingChanged);
  engine().LoadScene(scenes::kChallengeLadder);
}

void MenuScript::OnButtonHelp() {
  if (Busy()) return;
  KeyBusyTime = kLeaveCoolDown;
  // A value other than 0 keeps Busy true, which blocks the buttons until OnGui closes the picture.
  MainPage = kHelpOpen;
  Show(HelpDialog, true);
}

void MenuScript::OnButtonContinue() {
  if (Busy()) return;
  // Checked again: another run may have finished it since the menu opened.
  const std::optional<SavedGame> game = ContinuableGame(engine().prefs(), engine().log());
  if (!game) {
    // Returns without a cool-down, so the rest of the menu answers at once.
    Show(PbContinue, false);
    return;
  }
  KeyBusyTime = kLeaveCoolDown;
  WriteSetting(engine().prefs(), SettingChanged);
  // PrepareToContinue names the scene to load, so it has to run before the change of scene.
  engine().LoadScene(PrepareToContinue(engine().prefs(), engine().log(), *game));
}

}  // namespace tessera
