/*
 * Drives the level selection page through steps kept in the static RunStep. OnStart looks up the
 * cell widgets, loads the records and requests a first drawing; OnFrame then draws the page, lets
 * it settle and goes idle. Page buttons, home and Escape just set the step, and OnFrame acts on
 * it, while a press on an open cell loads the game scene directly. The page number is also written
 * to SelectionStatics, from which OnStart takes it when the screen opens again.
 */
#include "frontend/step_level_script.h"

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/statics.h"
#include "platform/core/ui.h"
#include "progress/advert_requests.h"
#include "progress/scene_names.h"
#include "progress/selection_statics.h"
#include "progress/time_text.h"

namespace tessera {

int StepLevelScript::RunStep = 0;
ChallengeRecordTimes StepLevelScript::RecordTime{};

// Step 0 matches no case in OnFrame, so no step runs until OnStart sets one.
void StepLevelScript::ResetStatics() {
  RunStep = 0;
  RecordTime.fill(0.0f);
}

namespace {

// A drawing runs kDrawPage, kSettle, kIdle; leaving runs kLeave, kLeft. kIdle and kLeft have no
// case in OnFrame and so wait there.
constexpr int kDrawPage = 1000;
constexpr int kSettle = 1001;
constexpr int kIdle = 1002;
constexpr int kLeave = 9900;
constexpr int kLeft = 9999;

constexpr float kSettleTime = 0.1f;
constexpr float kPageCoolDown = 0.25f;
constexpr float kHomeCoolDown = 0.5f;
// Best times up to this are kept but not shown.
constexpr float kShortestShownTime = 5.0f;

// Null when the path finds no object or the object lacks the component; the drawing code checks
// for that and skips the widget.
template <class T>
T* ComponentAt(const core::Engine& engine, const std::string& path) {
  core::GameObject* object = engine.Find(path);
  return object ? object->GetComponent<T>() : nullptr;
}

void SetText(core::UiText* label, std::string text) {
  if (label) label->text = std::move(text);
}

}  // namespace

// ------------------------------------------------------------ start-up

void StepLevelScript::OnStart() {
  DefMaxLevelB = SelectionStatics::DefMaxLevelB;
  // Rounds up so a partly filled last page counts: 45 levels give (45 + 19) / 20 = 3 pages. With
  // no levels it is 0, hence the lower bound on the clamp's upper limit below.
  SelPageMax = (DefMaxLevelB + kCellsPerPage - 1) / kCellsPerPage;
  // Only this screen and the menu write the page; a value from elsewhere
  // still lands on a page that exists.
  SelPage = std::clamp(SelectionStatics::SelPageB, 0, std::max(SelPageMax - 1, 0));
  engine().log().Write("DefMaxLevelB =" + std::to_string(DefMaxLevelB));
  // The array is static and outlives the component, so times from an earlier visit are cleared
  // before reading.
  RecordTime.fill(0.0f);
  FindCells();
  StepCount = kSettleTime;
  AdvertRequests::InterstitialReloadFlag = true;
  ReadRecord();
  RunStep = kDrawPage;
}

void StepLevelScript::FindCells() {
  const core::Engine& e = engine();
  for (int i = 0; i < kCellsPerPage; ++i) {
    const std::string cell = kCellPath + std::to_string(i);
    const auto at = static_cast<std::size_t>(i);
    CellsButtonObject[at] = ComponentAt<core::UiButton>(e, cell + "/Button");
    CellsLockObject[at] = e.Find(cell + "/LockImage");
    CellsLevel0Text[at] = ComponentAt<core::UiText>(e, cell + "/LevelLockText");
    CellsLevelText[at] = ComponentAt<core::UiText>(e, cell + "/LevelText");
    CellsValueText[at] = ComponentAt<core::UiText>(e, cell + "/ValueText");
  }
}

void StepLevelScript::ReadRecord() { RunMaxLevel = ReadChallengeRecords(engine().prefs(), engine().log(), RecordTime); }

// ------------------------------------------------------------ frame and GUI

void StepLevelScript::OnFrame() {
  const float dt = engine().deltaTime();
  // A negative countdown is a stopped one. This runs before the switch, so a page drawn in this
  // frame gets its full settle time.
  if (StepCount >= 0) StepCount -= dt;
  switch (RunStep) {
    case kDrawPage:
      SelCellList(SelPage);
      StepCount = kSettleTime;
      RunStep = kSettle;
      break;
    case kSettle:
      if (StepCount <= 0) {
        StepCount = -1;
        RunStep = kIdle;
      }
      break;
    case kLeave:
      // The step moves on first, so the next frame does not request the scene again.
      RunStep = kLeft;
      engine().LoadScene(scenes::kMenu);
      break;
    default:
      break;
  }
  if (KeyBusyTime >= 0) KeyBusyTime -= dt;
}

float StepLevelScript::NextChangeIn() const {
  if (RunStep == kDrawPage || RunStep == kLeave) return 0;
  float next = kNoTimedChange;
  for (const float countdown : {StepCount, KeyBusyTime})
    if (countdown >= 0) next = std::min(next, countdown);
  return next;
}

void StepLevelScript::OnGui() {
  if (engine().input().GetKeyDown(core::Key::Escape)) RunStep = kLeave;
}

// ------------------------------------------------------------ drawing

StepLevelScript::CellState StepLevelScript::StateOf(int n) const {
  // With RunMaxLevel 3, levels 0 to 2 are finished, 3 is open and 4 onwards are locked.
  if (n > RunMaxLevel) return CellState::Locked;
  return n < RunMaxLevel ? CellState::Finished : CellState::Open;
}

void StepLevelScript::SelCellList(int p) {
  for (int i = 0; i < kCellsPerPage; ++i) DrawCell(i, kCellsPerPage * p + i);
}

void StepLevelScript::DrawCell(int i, int n) {
  const auto at = static_cast<std::size_t>(i);
  const CellState state = StateOf(n);
  const std::string number = std::to_string(n + 1);
  const bool locked = state == CellState::Locked;
  CellsState[at] = state;
  if (core::UiButton* button = CellsButtonObject[at]) button->interactable = !locked;
  if (core::GameObject* lock = CellsLockObject[at]) lock->SetActive(locked);
  // Both labels are written on each drawing, one of them empty, because the same cell shows
  // another level after a page change.
  SetText(CellsLevel0Text[at], locked ? number : "");
  SetText(CellsLevelText[at], locked ? "" : number);
  // Starts empty, which also wipes the time left by the previous page. A time of exactly 5 seconds
  // stays hidden.
  std::string time;
  if (state == CellState::Finished && n < static_cast<int>(RecordTime.size()) &&
      RecordTime[static_cast<std::size_t>(n)] > kShortestShownTime)
    time = FormatMinutesSeconds(RecordTime[static_cast<std::size_t>(n)]);
  SetText(CellsValueText[at], std::move(time));
}

// ------------------------------------------------------------ buttons

// No cool-down here: a locked cell takes no press, and a start leaves the screen.
void StepLevelScript::OnButtonCell(int rei) {
  // Wide enough that no cell number and page can overflow.
  const long long n = static_cast<long long>(rei) + static_cast<long long>(kCellsPerPage) * SelPage;
  core::Log& log = engine().log();
  log.Write("sel locked ??" + std::to_string(n) + " " + std::to_string(RunMaxLevel) + " " + std::to_string(SelPage));
  // Checked on the wide number, so the narrowing to int below loses nothing. Cell 3 on page 2 is
  // level 43.
  if (n >= DefMaxLevelB || n < 0) {
    log.Write("sel Out Range!");
    return;
  }
  if (n > RunMaxLevel) {
    log.Write("sel locked!");
    return;
  }
  SelectionStatics::SelLevelB = static_cast<int>(n);
  AdvertRequests::BannerViewCloseFlag = true;
  AdvertRequests::InterstitialShowFlag = true;
  engine().LoadScene(scenes::kChallengeGame);
}

void StepLevelScript::OnButtonLeft() {
  if (KeyBusyTime > 0) return;
  KeyBusyTime = kPageCoolDown;
  // Wraps from the first page to the last: with 3 pages, 0 goes to 2. A press during the cool-down
  // is dropped, not queued.
  SelPage = SelPage <= 0 ? SelPageMax - 1 : SelPage - 1;
  SelectionStatics::SelPageB = SelPage;
  RunStep = kDrawPage;
}

void StepLevelScript::OnButtonRight() {
  if (KeyBusyTime > 0) return;
  KeyBusyTime = kPageCoolDown;
  SelPage = SelPage < SelPageMax - 1 ? SelPage + 1 : 0;
  SelectionStatics::SelPageB = SelPage;
  RunStep = kDrawPage;
}

void StepLevelScript::OnButtonHome() {
  if (KeyBusyTime > 0) return;
  KeyBusyTime = kHomeCoolDown;
  RunStep = kLeave;
}

}  // namespace tessera

using tessera::StepLevelScript;
TESSERA_REGISTER_STATICS(StepLevelScript)
