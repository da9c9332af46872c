#pragma once
// The main menu of the scene "Menu": the two modes, the help picture and the
// four face themes; Chinese artwork on a Chinese device. Every visit starts
// both modes at their first page and level.

#include <string>

#include "platform/core/component.h"
#include "progress/selection_statics.h"

namespace core {
class GameObject;
}

namespace tessera {

class MenuScript : public core::Component, public SelectionStatics {
 public:
  static constexpr int kHelpOpen = 40;
  static constexpr const char* kCanvas = "MenuPanel/Canvas/";
  static constexpr const char* kStylePanel = "MenuPanel/Canvas/StylePanel/";

  std::string Langauge;
  core::GameObject* HelpDialog = nullptr;
  core::GameObject* PbStyleGm = nullptr;
  core::GameObject* PbStyleGm1 = nullptr;
  core::GameObject* PbStyleFruit = nullptr;
  core::GameObject* PbStyleFruit1 = nullptr;
  core::GameObject* PbStyleSymble = nullptr;
  core::GameObject* PbStyleSymble1 = nullptr;
  core::GameObject* PbStyleStm = nullptr;
  core::GameObject* PbStyleStm1 = nullptr;
  float KeyBusyTime = 0;
  int MainPage = 0;
  bool SettingChanged = false;
  // Whether the board dims its blocked tiles; read from the store when the
  // screen starts, switched and stored by its button.
  bool DimBlocked = true;

  void OnStart() override;
  void OnFrame() override;
  float NextChangeIn() const override { return KeyBusyTime >= 0 ? KeyBusyTime : kNoTimedChange; }
  void OnGui() override;

  void OnButtonClassic();
  void OnButtonChallenge();
  void OnButtonHelp();
  void OnButtonStyle(int rei);
  void OnButtonDim();
  // Back into the level left in play; the button shows only while there is one.
  void OnButtonContinue();

  TESSERA_MESSAGES(MenuScript, TESSERA_ON(MenuScript, OnButtonClassic),
                   TESSERA_ON(MenuScript, OnButtonChallenge),
                   TESSERA_ON(MenuScript, OnButtonHelp), TESSERA_ON(MenuScript, OnButtonStyle),
                   TESSERA_ON(MenuScript, OnButtonDim), TESSERA_ON(MenuScript, OnButtonContinue))

 private:
  bool Busy() const { return MainPage != 0 || KeyBusyTime > 0; }
  void InitMenuPanel();
  void InitStylePanel();
  void SetStyleStatus();
  void InitContinue();
  core::GameObject* PbContinue = nullptr;
};

}  // namespace tessera
