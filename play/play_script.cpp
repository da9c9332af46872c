/*
 * Runs one level from the deal to the final panel. OnStart sets RunStep to 1000; OnFrame then
 * counts StepCount down and goes through 1000, 1001 and 1006 to 1007, where the level is played,
 * and once the board raises FinalFlag through 10000 and 10001 to 10002. OnGui keeps the clock and
 * the labels. Buttons, keys and touches are passed on to the board and the camera object, with
 * KeyBusyTime and the touch countdowns holding back input that comes too soon. Leaving a cleared
 * level early still records its time, once.
 */
#include "play/play_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/make_cube.h"
#include "play/camera_proc.h"
#include "play/finish_effect.h"
#include "play/saved_game_keeper.h"
#include "progress/advert_requests.h"
#include "progress/selection_statics.h"
#include "progress/records.h"
#include "progress/scene_names.h"
#include "progress/sound_names.h"
#include "progress/time_text.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/physics.h"
#include "platform/core/ui.h"

namespace tessera {

namespace {

// Narrower than this (width / height) is a phone held upright.
constexpr float kTallScreen = 0.51f;

// The tilt goes to CamRotY1 as it stands; the zoom is a pull-back that FrameCamera negates for
// CamZoom1.
struct Framing {
  float tilt;
  float zoom;
};

// Wider boards need a steeper look and a longer pull-back, more so on tall screens.
Framing FramingFor(int defMaxX, bool tall) {
  // A width of 11 gives -45 and 3.5 on a tall screen, -35 and 2 on others. From 12 on the last row
  // holds, so still wider boards get no further pull-back.
  if (defMaxX < 10) return {-30, 0};
  if (defMaxX == 10) return {-30, 1.5f};
  if (defMaxX == 11) return tall ? Framing{-45, 3.5f} : Framing{-35, 2.0f};
  return tall ? Framing{-60, 5.5f} : Framing{-40, 3.0f};
}

// Null when the object or its text component is missing; SetText accepts that, so a layout may
// lack a label.
core::UiText* TextAt(const core::Engine& engine, std::string_view path) {
  core::GameObject* object = engine.Find(path);
  return object ? object->GetComponent<core::UiText>() : nullptr;
}

// OnGui calls this for its labels on each pass, so text that has not changed is left unassigned.
void SetText(core::UiText* label, std::string text) {
  if (label && label->text != text) label->text = std::move(text);
}

// Zero and below give an empty label instead of "0".
std::string CounterText(int count) { return count >= 1 ? std::to_string(count) : std::string(); }

}  // namespace

std::string PlayScript::FormatRunTime(float seconds) { return FormatMinutesSeconds(seconds); }

// The index counts from 0: the levels shown as 1 to 5 get the first allowance, 6 to 10 the second,
// and from 11 on there are no hints or reshuffles.
PlayScript::Allowance PlayScript::AllowanceFor(int levelIndex) {
  if (levelIndex <= 4) return {5, 3};
  if (levelIndex <= 9) return {3, 1};
  return {0, 0};
}

// ------------------------------------------------------------ start-up

void PlayScript::OnStart() {
  const core::vec2 screen = engine().screenSize();
  // InitMenuPanel reads this ratio, so it has to be set before that call.
  RateWH = screen.x / screen.y;
  CubeManager = engine().Find("Scripts");
  CamManager = engine().Find("Main Camera");
  if (!_camPlayer && CamManager) _camPlayer = CamManager->GetComponent<core::Camera>();
  CamRotScale = 1.0f;
  // Wider screens raise the banner request here already; step 1001 raises it for all shapes.
  if (RateWH > kTallScreen) AdvertRequests::BannerViewReloadFlag = true;
  SelThemes0 = SelectionStatics::SelThemes;
  const int levelIndex = SelectionStatics::SelThemes != 0 ? SelectionStatics::SelLevelB : SelectionStatics::SelLevelA;
  InitMenuPanel();
  InitFinalPanel();
  // SelLevel0 is the index from 0 used for the deal and the record, SelLevel1 the number shown to
  // the player.
  SelLevel0 = levelIndex;
  SelLevel1 = levelIndex + 1;
  const Allowance allowance = AllowanceFor(SelLevel0);
  HintCount = allowance.hints;
  ReshuffleCount = allowance.reshuffles;
  GameOverType = 0;
  // Locks touches during the opening. Step 1006 lifts the lock after about 1.9 s (1.5 + 0.4); the
  // 3 s are longer than that, so touches open together with the clock.
  CheckTouchTime1 = 3.0f;
  RunStep = 1000;
}

void PlayScript::InitMenuPanel() {
  // Remembers the size the offsets are made for, so FollowScreenSize does nothing until the size
  // changes.
  offsetsFor_ = engine().screenSize();
  if (RateWH < kTallScreen) OffsetTopImage();
  LevelText = TextAt(engine(), "MenuPanel/Canvas/LevelText");
  TilesText = TextAt(engine(), "MenuPanel/Canvas/TilesText");
  TimeText = TextAt(engine(), "MenuPanel/Canvas/TimeText");
  HintCountText = TextAt(engine(), "MenuPanel/Canvas/PbHint/Text");
  ReshuffleCountText = TextAt(engine(), "MenuPanel/Canvas/PbReshuffle/Text");
  for (core::UiText* label : {LevelText, TilesText, TimeText, HintCountText, ReshuffleCountText}) SetText(label, "");
  undoStopsNote_ = engine().Find("MenuPanel/Canvas/NoteUndoStops");
  shufflingNote_ = engine().Find("MenuPanel/Canvas/NoteShuffling");
  for (core::GameObject* note : {undoStopsNote_, shufflingNote_})
    if (note) note->SetActive(false);
}

// Phones have a notch and the banner above the game: the bar and its labels
// come down, the buttons go up, in proportion to the screen height.
void PlayScript::OffsetTopImage() {
  core::GameObject* canvas = engine().Find("MenuPanel/Canvas");
  if (!canvas) return;
  const int height = static_cast<int>(engine().screenSize().y);
  // A height of 1000 gives 46 down and 29 up, fractions dropped. Multiplying before dividing
  // matters: 114 / 2436 alone would be 0 in integers.
  const int down = height * 114 / 2436;
  const int up = height * 72 / 2436;
  for (core::GameObject* child : canvas->children()) {
    const std::string& name = child->name();
    // Children not named here move up like the buttons, so a new label in the top bar has to join
    // this list.
    const bool topBar = name == "TopImage" || name == "LevelText" || name == "TilesText" || name == "TimeText";
    core::vec3 position = child->transform().position();
    // The shift is relative to the present position: a second call without a fresh placement in
    // between would move the widgets twice.
    position.y += static_cast<float>(topBar ? -down : up);
    child->transform().SetPosition(position);
  }
}

// A resized window gets its widgets placed afresh for its new shape, without
// the offsets above; they are given again as a screen of that shape gets them
// at the start. RateWH stays the start's: the framing and the banner request
// were made for it.
void PlayScript::FollowScreenSize() {
  const core::vec2 screen = engine().screenSize();
  // A height of 0 leaves before the size is stored and before the division below.
  if (screen == offsetsFor_ || screen.y <= 0) return;
  offsetsFor_ = screen;
  if (screen.x / screen.y < kTallScreen) OffsetTopImage();
}

void PlayScript::InitFinalPanel() {
  finalLevelText_ = TextAt(engine(), "FinalPanel/Canvas/FinalLevelText");
  finalBestText_ = TextAt(engine(), "FinalPanel/Canvas/FinalBestText");
  finalNewBest_ = engine().Find("FinalPanel/Canvas/FinalNewBest");
  if (finalNewBest_) finalNewBest_->SetActive(false);
  FinalPanel = engine().Find("FinalPanel");
  FinalTimeText = TextAt(engine(), "FinalPanel/Canvas/FinalTimeText");
  SetText(FinalTimeText, "");
  if (FinalPanel) FinalPanel->SetActive(false);
}

void PlayScript::ShowFinalPanel() {
  SetText(FinalTimeText, FinalTimeFormatted);
  // The best time as the record writer is about to leave it: this finish when it beats the stored one.
  const float stored = engine().prefs().GetFloat(RecordTimeKey(SelThemes0, SelLevel0));
  // A run under kShortestRecord does not count, and a stored value under it stands for no record
  // yet. With both above the limit, 75 s beats a stored 80 s, while another 80 s is no new best.
  const bool counts = CurrentRunTime >= kShortestRecord;
  const bool newBest = counts && (stored < kShortestRecord || CurrentRunTime < stored);
  const float best = newBest ? CurrentRunTime : stored;
  SetText(finalLevelText_, std::to_string(SelLevel1));
  // Dashes appear when neither this run nor the stored time counts.
  SetText(finalBestText_, best >= kShortestRecord ? FormatRunTime(best) : "--:--");
  if (finalNewBest_) finalNewBest_->SetActive(newBest);
  if (FinalPanel) FinalPanel->SetActive(true);
}

// ------------------------------------------------------------ frame step

void PlayScript::OnFrame() {
  FollowScreenSize();
  CheckKeyboard();
  // StartRunFlag keeps a raised FinalFlag from finishing a level whose clock has not started.
  if (GameOverType == 0 && StartRunFlag && MakeCube::FinalFlag) {
    // The clock froze in the last overlay pass; the rest waits for the next frame.
    GameOverType = 2;
    RunStep = 10000;
    return;
  }
  const float dt = engine().deltaTime();
  // These countdowns run until they drop below 0 and then rest; NextChangeIn takes a negative
  // value as not running.
  if (KeyBusyTime >= 0) KeyBusyTime -= dt;
  if (StepCount >= 0) StepCount -= dt;
  // Runs before CheckTouch, so when step 1006 lifts the touch lock, a touch in that same frame
  // already counts.
  RunStepMachine();
  NoticeAutomaticReshuffle();
  RunNotes();
  CheckTouch();
}

// The board re-deals by itself when no pair is left; said, so it does not look like a glitch.
void PlayScript::NoticeAutomaticReshuffle() {
  const MakeCube* board = Board();
  // Comparing counters means several re-deals between two frames bring up a single note.
  if (!board || board->automaticReshuffles() == reshufflesSeen_) return;
  reshufflesSeen_ = board->automaticReshuffles();
  ShowNote(shufflingNote_);
}

// Takes at most one step per call: a case sets the next RunStep and the StepCount that the next
// case waits for.
void PlayScript::RunStepMachine() {
  const bool waiting = StepCount > 0;
  switch (RunStep) {
    case 1000:
      // SelThemes0 chooses the start message. The board has to be dealt before step 1001 frames
      // the camera for its width.
      if (CubeManager) CubeManager->SendMessage(SelThemes0 == 0 ? TESSERA_MESSAGE(MakeCube, Start0) : TESSERA_MESSAGE(MakeCube, Start1), SelLevel0);
      GameOverType = 0;
      StepCount = 1.5f;
      RunStep = 1001;
      break;
    case 1001:
      if (waiting) break;
      AdvertRequests::BannerViewReloadFlag = true;
      FrameCamera();
      GameOverType = 0;
      StepCount = 0.4f;
      RunStep = 1006;
      break;
    case 1006:
      if (waiting) break;
      GameOverType = 0;
      CheckTouchTime1 = -1;
      // Until now OnGui moved StartRunTime along with the present; from here it stands still and
      // the clock runs. At 100 s with 40 s resumed, the start becomes 60 and the clock shows 40.
      StartRunFlag = true;
      // A continued game's clock goes on from the time it had.
      StartRunTime -= ResumedRunTime;
      StepCount = -1;
      RunStep = 1007;
      break;
    case 10000:
      StepCount = 0.3f;
      RunStep = 10001;
      break;
    case 10001:
      if (waiting) break;
      GameOverType = 2;
      // Has to come before WriteRecord: with this run already stored, the comparison would find
      // equal times and announce no new best.
      ShowFinalPanel();
      engine().audio().Play(sounds::kFinish);
      if (CubeManager) CubeManager->SendMessage(TESSERA_MESSAGE(FinalProc, CreateFinalTime), "");
      WriteRecord(SelThemes0, SelLevel0, CurrentRunTime);
      StartRunFlag = true;
      StepCount = -1;
      // Tells RecordBeforeLeaving that the finish has been recorded.
      RunStep = 10002;
      break;
    default:  // 1007 playing, 10002 finished
      break;
  }
}

void PlayScript::FrameCamera() {
  engine().log().Write("XYZ =" + std::to_string(DefMaxX) + " " + std::to_string(DefMaxY) + " " +
                       std::to_string(DefMaxZ));
  const Framing framing = FramingFor(DefMaxX, RateWH < kTallScreen);
  Send(CamManager, TESSERA_MESSAGE(CameraProc, CamRotY1), framing.tilt);
  Send(CamManager, TESSERA_MESSAGE(CameraProc, CamZoom1), -framing.zoom);
}

void PlayScript::Send(core::GameObject* target, const char* method, float value) {
  if (target) target->SendMessage(method, value);
}

// Gives the seconds until something here changes without input: 0 when a step is due at once, else
// the smallest of the running countdowns, the note's remaining time and the wait for the clock's
// next full second.
float PlayScript::NextChangeIn() const {
  if (RunStep == 1000 || RunStep == 10000) return 0;
  if (GameOverType == 0 && StartRunFlag && MakeCube::FinalFlag) return 0;
  float next = kNoTimedChange;
  for (const float countdown : {KeyBusyTime, StepCount, CheckTouchTime, CheckTouchTime1})
    if (countdown >= 0) next = std::min(next, countdown);
  if (shownNote_) next = std::min(next, std::max(noteTime_, 0.0f));
  if (GameOverType == 0 && StartRunFlag) {
    // A span of the double clock: a float reading is off by up to a second after weeks.
    const double elapsed = engine().timeAsDouble() - StartRunTime;
    // At 12.25 s this gives 0.75. At exactly 12 it gives 1, not 0, because that second is already
    // reached. Past kLongestRun the clock text stands still, so no change is due.
    if (elapsed < kLongestRun) next = std::min(next, static_cast<float>(std::floor(elapsed) + 1 - elapsed));
  }
  return next;
}

// ------------------------------------------------------------ clock and texts

void PlayScript::OnGui() {
  const double now = engine().timeAsDouble();
  // Before the start the elapsed time stays 0, because the start moves with the present.
  if (!StartRunFlag) StartRunTime = now;
  if (GameOverType == 0) {
    float elapsed = static_cast<float>(now - StartRunTime);
    // Past kLongestRun the clock keeps the last value below the limit, and that value is also what
    // gets recorded.
    if (elapsed < kLongestRun) CurrentRunTime = elapsed;
    else elapsed = CurrentRunTime;
    FinalTimeFormatted = FormatRunTime(elapsed);
  }
  SetText(LevelText, std::to_string(SelLevel1));
  // A CardAmount of 36 with an enPairAmounmt of 4 reads "36(4)".
  SetText(TilesText, std::to_string(CardAmount) + "(" + std::to_string(enPairAmounmt) + ")");
  SetText(TimeText, FinalTimeFormatted);
  SetText(HintCountText, CounterText(HintCount));
  SetText(ReshuffleCountText, CounterText(ReshuffleCount));
}

// ------------------------------------------------------------ buttons

void PlayScript::OnButtonHint() {
  // The hint count is checked here but not lowered; this method just passes the request to the
  // board.
  if (KeyBusyTime > 0 || HintCount < 1 || GameOverType != 0) return;
  engine().log().Write("GUI OnButtonHint");
  if (CubeManager) CubeManager->SendMessage(TESSERA_MESSAGE(MakeCube, SetHint), 0);
  // The buttons share this countdown, so a hint also holds back a reshuffle, an undo or leaving
  // for 0.75 s.
  KeyBusyTime = 0.75f;
}

void PlayScript::OnButtonReshuffle() {
  if (KeyBusyTime > 0 || ReshuffleCount < 1 || GameOverType != 0) return;
  engine().log().Write("GUI OnButtonReshuffle");
  if (CubeManager) CubeManager->SendMessage(TESSERA_MESSAGE(MakeCube, SetReshuffle), 0);
  KeyBusyTime = 0.75f;
}

void PlayScript::OnButtonHome() {
  if (KeyBusyTime > 0) return;
  // Comes before the scene load, while this level's board can still be asked whether it was
  // cleared.
  RecordBeforeLeaving();
  engine().log().Write("GUI Home " + std::to_string(SelectionStatics::SelThemes));
  engine().LoadScene(SelectionStatics::SelThemes != 0 ? scenes::kChallengeLadder : scenes::kClassicSelect);
  KeyBusyTime = 0.75f;
}

void PlayScript::OnButtonPlay() {
  if (KeyBusyTime > 0) return;
  KeyBusyTime = 0.75f;
  // Uses SelThemes0 and SelLevel0 from the start of the level, so moving the shared selection on
  // below does not change which level is recorded.
  RecordBeforeLeaving();
  core::Log& log = engine().log();
  if (SelectionStatics::SelThemes != 0) {
    SelectionStatics::SelLevelB += 1;
    // With a DefMaxLevelB of 50, index 49 becomes 50, which is past the end: the selection returns
    // to 0 and the ladder opens instead of another game.
    if (SelectionStatics::SelLevelB >= SelectionStatics::DefMaxLevelB) {
      SelectionStatics::SelLevelB = 0;
      log.Write("GUI Run to menu");
      engine().LoadScene(scenes::kChallengeLadder);
    } else {
      log.Write("Next");
      engine().LoadScene(scenes::kChallengeGame);
    }
    return;
  }
  log.Write("AgainA");
  SelectionStatics::SelLevelA += 1;
  // The same wrap for the other ladder, which ends in its own selection scene.
  if (SelectionStatics::SelLevelA >= SelectionStatics::DefMaxLevelA) {
    SelectionStatics::SelLevelA = 0;
    log.Write("GUI Run to menu");
    engine().LoadScene(scenes::kClassicSelect);
  } else {
    log.Write("Next");
    engine().LoadScene(scenes::kClassicGame);
  }
}

// Looked up on each call and null when the object or the component is missing, so callers have to
// check.
MakeCube* PlayScript::Board() const { return CubeManager ? CubeManager->GetComponent<MakeCube>() : nullptr; }

// Only while the level is played: not in its opening, not once it is finished.
void PlayScript::OnButtonUndo() {
  MakeCube* board = Board();
  if (KeyBusyTime > 0 || RunStep != 1007 || GameOverType != 0 || !board) return;
  engine().log().Write("GUI OnButtonUndo");
  // Other answers, such as a successful undo, bring up no note.
  if (board->Undo() == MakeCube::HistoryAnswer::StopsAtDeal) ShowNote(undoStopsNote_);
}

void PlayScript::OnButtonRedo() {
  MakeCube* board = Board();
  if (KeyBusyTime > 0 || RunStep != 1007 || GameOverType != 0 || !board) return;
  engine().log().Write("GUI OnButtonRedo");
  board->Redo();
}

void PlayScript::OnButtonRestart() {
  auto* keeper = gameObject().GetComponent<SavedGameKeeper>();
  if (KeyBusyTime > 0 || !keeper) return;
  // Comes before Restart, which gives up the present state of the board.
  RecordBeforeLeaving();
  engine().log().Write("GUI OnButtonRestart");
  // The buttons are held back only when Restart reports success; a refused one leaves them usable.
  if (keeper->Restart()) KeyBusyTime = 0.75f;
}

// One note shows at a time: a different one is hidden first, and showing the same one again
// restarts its time.
void PlayScript::ShowNote(core::GameObject* note) {
  if (!note) return;
  if (shownNote_ && shownNote_ != note) shownNote_->SetActive(false);
  note->SetActive(true);
  shownNote_ = note;
  noteTime_ = kNoteTime;
}

void PlayScript::RunNotes() {
  if (!shownNote_) return;
  noteTime_ -= engine().deltaTime();
  if (noteTime_ > 0) return;
  shownNote_->SetActive(false);
  shownNote_ = nullptr;
}

void PlayScript::WriteRecord(int ret, int rel, float val) {
  // Once per finish, whichever comes first: the finish step or leaving.
  if (recordWritten_) return;
  recordWritten_ = true;
  // The qualifier reaches the free function; inside the class the plain name would find this
  // member instead.
  tessera::WriteRecord(engine().prefs(), engine().log(), ret, rel, val);
}

// Between the last pair and the record there are 0.8 s: the board's finish
// delay, then the pause before the final panel. The clock stops when the
// finish is noticed; before that it would still run for the rest of the delay.
void PlayScript::RecordBeforeLeaving() {
  // Before the clock starts there is nothing to record, and in step 10002 it has been done.
  if (!StartRunFlag || RunStep == 10002) return;
  float finishTime = CurrentRunTime;
  if (GameOverType == 0 && !MakeCube::FinalFlag) {
    const MakeCube* board = CubeManager ? CubeManager->GetComponent<MakeCube>() : nullptr;
    // A FinalDelayTime above 0 means that the last pair is gone and the board is waiting out its
    // delay.
    if (!board || board->FinalDelayTime <= 0) return;  // not cleared
    // Adds the rest of the delay, so leaving early records the time that waiting would have given:
    // 60 s on the clock with 0.3 s left becomes 60.3. Where the sum would reach kLongestRun, the
    // clock's own value stays.
    if (CurrentRunTime + board->FinalDelayTime < kLongestRun) finishTime += board->FinalDelayTime;
  }
  WriteRecord(SelThemes0, SelLevel0, finishTime);
}

// ------------------------------------------------------------ keys and touches

void PlayScript::CheckKeyboard() {
  const core::Input& input = engine().input();
  if (input.GetKeyDown(core::Key::PageUp)) Send(CamManager, TESSERA_MESSAGE(CameraProc, CamZoom), 15);
  if (input.GetKeyDown(core::Key::PageDown)) Send(CamManager, TESSERA_MESSAGE(CameraProc, CamZoom), -15);
  CheckHistoryKeys(input);
}

// Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo; Ctrl+R restarts. Plain letters are not ours.
void PlayScript::CheckHistoryKeys(const core::Input& input) {
  using core::Key;
  // This relies on modifiers matching exactly: if Ctrl+Shift+Z also matched plain Ctrl+Z, one
  // press would undo and redo in the same frame.
  if (input.GetKeyDown(Key::Z, core::kCtrl)) OnButtonUndo();
  if (input.GetKeyDown(Key::Z, core::kCtrl | core::kShift) || input.GetKeyDown(Key::Y, core::kCtrl)) OnButtonRedo();
  if (input.GetKeyDown(Key::R, core::kCtrl)) OnButtonRestart();
}

void PlayScript::CheckTouch() {
  const float dt = engine().deltaTime();
  // CheckTouchTime is the short wait between a pick and turning the camera; CheckTouchTime1 is the
  // lock of the opening, during which touches are not read at all.
  if (CheckTouchTime >= 0) CheckTouchTime -= dt;
  if (CheckTouchTime1 >= 0) {
    CheckTouchTime1 -= dt;
    return;
  }
  const core::Input& input = engine().input();
  switch (input.touchCount()) {
    case 1:
      CheckOneTouch(input.GetTouch(0));
      break;
    case 2:
      CheckTwoTouches(input.GetTouch(0), input.GetTouch(1));
      break;
    default:
      // Reached with no finger or more than two. OneTouchFlag is cleared here and not in the
      // two-finger case, so after a touch that has picked, adding and lifting a second finger does
      // not pick again.
      RotRepeatTime = 0;
      ScrZoom = false;
      ScrRot = false;
      OneTouchFlag = false;
      break;
  }
}

// A touch picks on its first frame and turns the camera once held past 0.15 s.
void PlayScript::CheckOneTouch(const core::Touch& touch) {
  ScrTouch0 = touch;
  ScrZoom = false;
  RotRepeatTime += engine().deltaTime();
  const core::vec2 p = touch.position;
  if (RotRepeatTime > 0.15f && CheckTouchTime < 0) {
    // The first frame past the hold just sets the anchor, so movement made during the hold does
    // not jerk the camera.
    if (!ScrRot) {
      initialTouch0Position = p;
      ScrRot = true;
      return;
    }
    const float dx = p.x - initialTouch0Position.x;
    const float dy = p.y - initialTouch0Position.y;
    // Each axis keeps its own anchor and moves it only after sending, so drift too slow for one
    // frame adds up until it passes 0.1.
    if (std::fabs(dx) > 0.1f) {
      // A jump of 90 sends 60, yet the anchor moves the full 90: the excess is dropped, not sent
      // in the next frame.
      Send(CamManager, TESSERA_MESSAGE(CameraProc, CamRotX), CamRotScale * std::clamp(dx, -60.0f, 60.0f));
      initialTouch0Position.x = p.x;
    }
    if (std::fabs(dy) > 0.1f) {
      Send(CamManager, TESSERA_MESSAGE(CameraProc, CamRotY), -(CamRotScale * std::clamp(dy, -60.0f, 60.0f)));
      initialTouch0Position.y = p.y;
    }
  } else if (!OneTouchFlag) {
    // Starts the 0.15 s that must pass before turning, and sets the flag that stops a held finger
    // from picking again in later frames.
    CheckTouchTime = 0.15f;
    ScrRot = false;
    OneTouchFlag = true;
    RotRepeatTime = 0;
    initialTouch0Position = p;
    Pick(p);
  }
}

void PlayScript::Pick(core::vec2 point) {
  if (!_camPlayer) return;
  const core::Ray ray = _camPlayer->ScreenPointToRay(point, engine().screenSize());
  const auto hit = core::Raycast(engine(), ray, _fDistance);
  // A miss, or a hit on an object whose name does not start with M, picks nothing, so a collider
  // in front of a tile takes the tap.
  if (!hit || !hit->object || !hit->object->name().starts_with('M')) return;
  // A copy: the board renames the tiles it takes.
  const std::string name = hit->object->name();
  if (CubeManager) CubeManager->SendMessage(TESSERA_MESSAGE(MakeCube, SeledObject), std::string_view(name));
}

// Two fingers pan when both move the same way past a threshold, else pinch-zoom;
// slow movement accumulates against the anchors until it passes one.
void PlayScript::CheckTwoTouches(const core::Touch& touch0, const core::Touch& touch1) {
  // Back to one finger, the turn needs a new hold and a new anchor, which avoids a jump from the
  // old position.
  ScrRot = false;
  RotRepeatTime = 0;
  ScrTouch0 = touch0;
  ScrTouch1 = touch1;
  const core::vec2 p0 = touch0.position;
  const core::vec2 p1 = touch1.position;
  core::vec2& a0 = initialTouch0Position;
  core::vec2& a1 = initialTouch1Position;
  // The first frame with two fingers sets anchors and thresholds and moves nothing, as there is no
  // earlier position to compare with.
  if (!ScrZoom) {
    a0 = p0;
    a1 = p1;
    ScrTouchDistanceo = glm::distance(a0, a1);
    ScrZoom = true;
    cvalx = 1.5f;
    cvaly = 1.5f;
    return;
  }
  float nextX = 0;
  float nextY = 0;
  // Both fingers must pass the threshold in the same direction. Vertical is tested first, so a
  // diagonal move past both thresholds pans vertically, by a fixed step whatever its length.
  if (p0.y - a0.y > cvaly && p1.y - a1.y > cvaly) {
    Send(CamManager, TESSERA_MESSAGE(CameraProc, CamMoveY), 1.5f);
    // After a vertical step the vertical threshold drops to 0.1 while the horizontal one stays at
    // 1.5: the pan goes on smoothly and does not slip sideways.
    nextX = 1.5f, nextY = 0.1f;
  } else if (p0.y - a0.y < -cvaly && p1.y - a1.y < -cvaly) {
    Send(CamManager, TESSERA_MESSAGE(CameraProc, CamMoveY), -1.5f);
    nextX = 1.5f, nextY = 0.1f;
  } else if (p0.x - a0.x > cvalx && p1.x - a1.x > cvalx) {
    Send(CamManager, TESSERA_MESSAGE(CameraProc, CamMoveX), 2.0f);
    // The same preference for the axis in motion, now horizontal.
    nextX = 0.2f, nextY = 1.5f;
  } else if (p0.x - a0.x < -cvalx && p1.x - a1.x < -cvalx) {
    Send(CamManager, TESSERA_MESSAGE(CameraProc, CamMoveX), -2.0f);
    nextX = 0.2f, nextY = 1.5f;
  } else {
    // Fingers going from 100 to 102 apart give 3, which is sent. From 100 to 101 gives 1.5, too
    // little, so the anchors stay and the next frame measures from the same 100.
    const float g = (glm::distance(p0, p1) - ScrTouchDistanceo) * 1.5f;
    if (std::fabs(g) <= 1.75f) return;
    Send(CamManager, TESSERA_MESSAGE(CameraProc, CamZoom), g);
    nextX = 1.5f, nextY = 1.0f;
  }
  // Reached only when a pan or zoom was sent, so the next frame measures from the positions that
  // caused it.
  a0 = p0;
  a1 = p1;
  ScrTouchDistanceo = glm::distance(p0, p1);
  cvalx = nextX;
  cvaly = nextY;
}

}  // namespace tessera
