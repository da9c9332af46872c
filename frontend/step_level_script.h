#pragma once
// The challenge ladder of the scene "StepLevel": twenty numbered cells a page,
// open up to the stored unlock progress and locked beyond it, finished levels
// with their best time. An open cell starts its level in "MainGame2"; home or
// Escape goes back to the menu.

#include <array>

#include "platform/core/component.h"
#include "progress/records.h"

namespace core {
class GameObject;
class UiButton;
class UiText;
}  // namespace core

namespace tessera {

class StepLevelScript : public core::Component {
 public:
  static constexpr int kCellsPerPage = 20;
  static constexpr const char* kCellPath = "MenuPanel/Canvas/CellList/Cell";

  // What a drawn cell stands for; the scene picks each cell's look from it.
  enum class CellState { Locked, Open, Finished };

  int DefMaxLevelB = 0;
  int SelPage = 0;
  int SelPageMax = 0;
  int RunMaxLevel = 0;  // index of the highest open level
  float KeyBusyTime = 0;
  float StepCount = 0;
  std::array<core::UiButton*, kCellsPerPage> CellsButtonObject{};
  std::array<core::GameObject*, kCellsPerPage> CellsLockObject{};
  std::array<core::UiText*, kCellsPerPage> CellsLevel0Text{};
  std::array<core::UiText*, kCellsPerPage> CellsLevelText{};
  std::array<core::UiText*, kCellsPerPage> CellsValueText{};
  // As the last drawn page shows them.
  std::array<CellState, kCellsPerPage> CellsState{};

  static int RunStep;
  static ChallengeRecordTimes RecordTime;

  void OnStart() override;
  void OnFrame() override;
  // At once while a page is drawn or the screen left; else its countdowns.
  float NextChangeIn() const override;
  void OnGui() override;

  void OnButtonCell(int rei);
  void OnButtonLeft();
  void OnButtonRight();
  void OnButtonHome();

  TESSERA_MESSAGES(StepLevelScript, TESSERA_ON(StepLevelScript, OnButtonCell),
                   TESSERA_ON(StepLevelScript, OnButtonLeft),
                   TESSERA_ON(StepLevelScript, OnButtonRight),
                   TESSERA_ON(StepLevelScript, OnButtonHome))

  // Loads the best times and the unlock progress, and refreshes its mirror.
  void ReadRecord();
  // Draws page p: numbers, locks, which cells take a tap, best times.
  void SelCellList(int p);
  CellState StateOf(int n) const;

  static void ResetStatics();

 private:
  void FindCells();
  void DrawCell(int i, int n);
};

}  // namespace tessera
