#pragma once
// The game screen of "MainGame1" (classic) and "MainGame2" (challenge): starts
// the level on the board, frames the camera, runs the clock and the top bar,
// serves the four buttons, and closes the level when the board is cleared.
// Its frame step also turns touches and keys into picks and camera commands.

#include <string>

#include "board/play_statics.h"
#include "platform/core/component.h"
#include "platform/core/input.h"
#include "platform/core/math.h"

namespace core {
class Camera;
class GameObject;
class UiText;
}  // namespace core

namespace tessera {

class MakeCube;

class PlayScript : public core::Component, public PlayStatics {
 public:
  // --- screen state
  core::GameObject* CubeManager = nullptr;  // "Scripts"
  core::GameObject* CamManager = nullptr;   // "Main Camera"
  float RateWH = 0;
  core::UiText* LevelText = nullptr;
  core::UiText* TilesText = nullptr;
  core::UiText* TimeText = nullptr;
  core::UiText* HintCountText = nullptr;
  core::UiText* ReshuffleCountText = nullptr;
  core::UiText* FinalTimeText = nullptr;
  core::GameObject* FinalPanel = nullptr;
  float KeyBusyTime = 0.5f;
  int GameOverType = 0;
  // Engine time read exactly: a float would lose the play time to a long uptime.
  double StartRunTime = 0;
  bool StartRunFlag = false;
  float CurrentRunTime = 0;
  std::string FinalTimeFormatted;
  int SelLevel0 = 0;
  int SelLevel1 = 0;
  int SelThemes0 = 0;
  float StepCount = 0;
  int RunStep = 0;

  // --- input state
  core::Camera* _camPlayer = nullptr;  // from the scene layout
  float _fDistance = 20;
  float CheckTouchTime = 0;
  float CheckTouchTime1 = 0;
  core::Touch ScrTouch0;
  core::Touch ScrTouch1;
  float ScrTouchDistanceo = 0;
  core::vec2 initialTouch0Position{0.0f};
  core::vec2 initialTouch1Position{0.0f};
  bool ScrZoom = false;
  bool ScrRot = false;
  bool OneTouchFlag = false;
  float cvalx = 0;
  float cvaly = 0;
  float CamRotScale = 0;
  float RotRepeatTime = 0;

  void OnStart() override;
  void OnFrame() override;
  void OnGui() override;
  // Its countdowns and the clock's next whole second; at once while a level
  // starts or closes.
  float NextChangeIn() const override;

  void OnButtonPlay();
  void OnButtonHome();
  void OnButtonHint();
  void OnButtonReshuffle();
  // Take back the last removed pair, replay it, or play the level again from its first deal.
  void OnButtonUndo();
  void OnButtonRedo();
  void OnButtonRestart();

  TESSERA_MESSAGES(PlayScript, TESSERA_ON(PlayScript, OnButtonPlay),
                   TESSERA_ON(PlayScript, OnButtonHome), TESSERA_ON(PlayScript, OnButtonHint),
                   TESSERA_ON(PlayScript, OnButtonReshuffle), TESSERA_ON(PlayScript, OnButtonUndo),
                   TESSERA_ON(PlayScript, OnButtonRedo), TESSERA_ON(PlayScript, OnButtonRestart))

  // Time already played when a saved game is continued; the clock starts there.
  float ResumedRunTime = 0;
  // The clock stops advancing once a level has run this long.
  static constexpr float kLongestRun = 6000.0f;
  struct Allowance {
    int hints;
    int reshuffles;
  };
  // The first levels of each mode come with help; later ones with none.
  static Allowance AllowanceFor(int levelIndex);
  // How long a note ("Undo stops at the last shuffle") stays up.
  static constexpr float kNoteTime = 1.6f;

  // "mm:ss" of a play time, minutes counting past the hour.
  static std::string FormatRunTime(float seconds);

 private:
  void InitMenuPanel();
  void OffsetTopImage();
  void FollowScreenSize();
  void InitFinalPanel();
  void ShowFinalPanel();
  void RunStepMachine();
  void FrameCamera();
  void CheckKeyboard();
  void CheckTouch();
  void CheckOneTouch(const core::Touch& touch);
  void CheckTwoTouches(const core::Touch& touch0, const core::Touch& touch1);
  void Pick(core::vec2 point);
  void WriteRecord(int ret, int rel, float val);
  // A cleared level whose record is not written yet is recorded before the
  // scene is left, with the time its finish would have stored.
  void RecordBeforeLeaving();
  bool recordWritten_ = false;
  MakeCube* Board() const;
  void CheckHistoryKeys(const core::Input& input);
  void ShowNote(core::GameObject* note);
  void RunNotes();
  void NoticeAutomaticReshuffle();
  core::GameObject* undoStopsNote_ = nullptr;
  core::GameObject* shufflingNote_ = nullptr;
  int reshufflesSeen_ = 0;
  // The final panel's level, best time and its "New best!".
  core::UiText* finalLevelText_ = nullptr;
  core::UiText* finalBestText_ = nullptr;
  core::GameObject* finalNewBest_ = nullptr;
  core::GameObject* shownNote_ = nullptr;
  float noteTime_ = 0;
  void Send(core::GameObject* target, const char* method, float value);

  // The screen size the top bar's offsets were last given for.
  core::vec2 offsetsFor_{0.0f};
};

}  // namespace tessera
