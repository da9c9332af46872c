#pragma once
// The classic level select of the scene "Level": nine live previews a page,
// captioned with the level number and the best time; pages turn left and
// right with wrap-around, a tapped cell or the random button starts a classic
// game, the exit button and Escape go back to the menu.

#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/message.h"
#include "progress/records.h"
#include "progress/selection_statics.h"

namespace core {
class GameObject;
class UiText;
}  // namespace core

namespace tessera {

class LevelScript : public core::Component {
 public:
  static constexpr int CamMax = 9;
  static constexpr const char* kCellList = "MenuPanel/Canvas/CellList/Cell";

  // Steps of the screen.
  static constexpr int kStepReadRecords = 1000;
  static constexpr int kStepFirstPage = 1001;
  static constexpr int kStepIdle = 1002;
  static constexpr int kStepPageLeft = 4000;
  static constexpr int kStepPageRight = 5000;

  int SelPage = 0;
  int SelPageMax = 0;
  int DefMaxLevelA = SelectionStatics::DefMaxLevelA;
  float KeyBusyTime = 0;
  float StepCount = -1;
  int RunStep = 0;
  ClassicRecordTimes RecordTime{};
  std::array<core::GameObject*, CamMax> LCamManager{};
  std::array<core::UiText*, CamMax> CamLevelText{};

  void OnStart() override;
  void OnFrame() override;

  void OnButtonCells(int rei);
  void OnButtonRandom();
  void OnButtonLeft();
  void OnButtonRight();
  void OnButtonExit();

  void ReadRecord();
  void CreateAllCube(int p);
  void RemoveAllCube();

  // "L:" and the level number, with the best time as "(mm:ss)" when it is
  // above 5 s; empty past the end of the catalogue.
  std::string Caption(int levelIndex) const;
  // Whole minutes (hours included) and seconds, each at least two digits.
  static std::string FormatTime(float seconds);
  // The preview camera and caption object names of slot k.
  static std::string CameraName(int k);
  static std::string CaptionPath(int k);

  TESSERA_MESSAGES(LevelScript, {"OnButtonCells", &LevelScript::OnButtonCells},
                   {"OnButtonRandom", &LevelScript::OnButtonRandom}, {"OnButtonLeft", &LevelScript::OnButtonLeft},
                   {"OnButtonRight", &LevelScript::OnButtonRight}, {"OnButtonExit", &LevelScript::OnButtonExit})

 private:
  // Input waits for the screen to start, then for the cool-down.
  bool Busy() const { return !started() || KeyBusyTime > 0; }
  bool InCatalogue(int levelIndex) const { return levelIndex >= 0 && levelIndex < DefMaxLevelA; }
  void StartLevel(int levelIndex);
  void SetCaption(int k, const std::string& text);
};

}  // namespace tessera
