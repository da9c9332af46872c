/*
 * Runs a paged level picker as a small step machine. OnStart finds the nine preview cameras and
 * their captions, then OnFrame reads the records, waits briefly, builds the first page and idles.
 * The page buttons just change the page and the step; the next OnFrame clears the old previews and
 * builds the new ones by sending messages to the cameras. Records have to be read before a page is
 * built, because the captions quote them. The chosen page and level are passed on through
 * SelectionStatics.
 */
#include "frontend/level_script.h"

#include <cmath>
#include <cstdio>

#include "frontend/quick_show_proc.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ui.h"
#include "progress/advert_requests.h"
#include "progress/scene_names.h"
#include "progress/selection_statics.h"

namespace tessera {

namespace {

constexpr float kFirstPageDelay = 0.1f;
constexpr float kPageCoolDown = 0.1f;
constexpr float kLeaveCoolDown = 0.5f;
// Captions show a time only above this; shorter stored bests are not shown.
constexpr float kShownRecord = 5.0f;
// A damaged store may hold any float; the caption stays a caption.
constexpr double kLongestShownSeconds = 999999.0 * 60.0 + 59.0;

}  // namespace

std::string LevelScript::CameraName(int k) { return "L" + std::to_string(k + 1) + " Camera"; }

std::string LevelScript::CaptionPath(int k) { return kCellList + std::to_string(k) + "/Text"; }

// ------------------------------------------------------------ start-up

void LevelScript::OnStart() {
  SelPage = SelectionStatics::SelPageA;
  DefMaxLevelA = SelectionStatics::DefMaxLevelA;
  core::Engine& e = engine();
  for (int k = 0; k < CamMax; ++k) {
    // A camera or caption the scene lacks stays null; the code that uses these slots checks for
    // that.
    LCamManager[static_cast<std::size_t>(k)] = e.Find(CameraName(k));
    core::GameObject* caption = e.Find(CaptionPath(k));
    CamLevelText[static_cast<std::size_t>(k)] = caption ? caption->GetComponent<core::UiText>() : nullptr;
    SetCaption(k, "");
  }
  // Rounds up to whole pages: 9 levels give 8 / 9 + 1 = 1 page, 10 levels give 9 / 9 + 1 = 2. An
  // empty catalogue still counts as one page.
  SelPageMax = (DefMaxLevelA - 1) / CamMax + 1;
  e.log().Write("Clicked!" + std::to_string(DefMaxLevelA) + " " + std::to_string(SelectionStatics::SelThemes));
  StepCount = kFirstPageDelay;
  // A fresh interstitial is loaded for the level about to be picked.
  AdvertRequests::InterstitialReloadFlag = true;
  RunStep = kStepReadRecords;
}

// ------------------------------------------------------------ frame

void LevelScript::OnFrame() {
  core::Engine& e = engine();
  const float dt = e.deltaTime();
  if (StepCount >= 0) StepCount -= dt;

  switch (RunStep) {
    case kStepReadRecords:
      ReadRecord();
      // Starts the delay afresh, since this step does not wait for the one set in OnStart.
      StepCount = kFirstPageDelay;
      RunStep = kStepFirstPage;
      break;
    case kStepFirstPage:
      if (StepCount <= 0) {
        CreateAllCube(SelPage);
        StepCount = -1;
        RunStep = kStepIdle;
      }
      break;
    case kStepPageLeft:
    case kStepPageRight:
      // Removal has to come first: a preview frees its blocks by the tile count of the level it
      // still holds, and building the next level overwrites that count and the block slots.
      RemoveAllCube();
      CreateAllCube(SelPage);
      RunStep += 1;  // 4001 and 5001 are idle like 1002
      break;
    default:
      break;
  }

  if (KeyBusyTime >= 0) KeyBusyTime -= dt;
  if (e.input().GetKeyDown(core::Key::Escape)) e.LoadScene(scenes::kMenu);
}

// ------------------------------------------------------------ pages

void LevelScript::ReadRecord() { ReadClassicRecords(engine().prefs(), engine().log(), RecordTime); }

// Slot k of page p shows level index 9 * p + k, so slot 4 of page 2 shows index 22. On the last
// page, slots past the catalogue get -1, which the preview ignores, and an empty caption.
void LevelScript::CreateAllCube(int p) {
  for (int k = 0; k < CamMax; ++k) {
    SetCaption(k, "");
    const int n = CamMax * p + k;
    core::GameObject* preview = LCamManager[static_cast<std::size_t>(k)];
    if (!InCatalogue(n)) {
      if (preview) preview->SendMessage(QuickShowProc::kCreateLevel, -1);
      continue;
    }
    if (preview) preview->SendMessage(QuickShowProc::kCreateLevel, n);
    SetCaption(k, Caption(n));
  }
}

void LevelScript::RemoveAllCube() {
  for (int k = 0; k < CamMax; ++k)
    if (core::GameObject* preview = LCamManager[static_cast<std::size_t>(k)]) preview->SendMessage(QuickShowProc::kRemoveCube, k);
}

// Index 4 with a best time of 83.7 s reads "L:5 (01:23)"; with a best of 5 s or less it reads
// "L:5".
std::string LevelScript::Caption(int levelIndex) const {
  if (!InCatalogue(levelIndex) || levelIndex >= static_cast<int>(RecordTime.size())) return "";
  const std::string number = "L:" + std::to_string(levelIndex + 1);
  const float best = RecordTime[static_cast<std::size_t>(levelIndex)];
  if (best > kShownRecord) return number + " (" + FormatTime(best) + ")";
  return number;
}

std::string LevelScript::FormatTime(float seconds) {
  double whole = std::floor(static_cast<double>(seconds));
  if (!(whole >= 0)) whole = 0;  // NaN too
  // The cap keeps the conversion to an integer defined for huge or infinite values and the text
  // well within its buffer.
  if (whole > kLongestShownSeconds) whole = kLongestShownSeconds;
  const long long total = static_cast<long long>(whole);
  char text[32];
  // Minutes run on past the hour: 3725 s gives "62:05".
  std::snprintf(text, sizeof text, "%02lld:%02lld", total / 60, total % 60);
  return text;
}

void LevelScript::SetCaption(int k, const std::string& text) {
  if (core::UiText* caption = CamLevelText[static_cast<std::size_t>(k)]) caption->text = text;
}

// ------------------------------------------------------------ buttons

void LevelScript::OnButtonCells(int rei) {
  if (Busy()) return;
  // Set before the range checks, so a tap on an empty cell also starts the cool-down.
  KeyBusyTime = kLeaveCoolDown;
  engine().log().Write("OnButtonCells" + std::to_string(rei));
  if (rei < 0 || rei >= CamMax) return;
  const int n = rei + CamMax * SelPage;
  if (!InCatalogue(n)) return;
  StartLevel(n);
}

void LevelScript::OnButtonRandom() {
  if (Busy()) return;
  KeyBusyTime = kLeaveCoolDown;
  // StartLevel does not check its index, so the pick has to lie inside the catalogue already.
  StartLevel(engine().random().Range(0, DefMaxLevelA));
}

void LevelScript::OnButtonLeft() {
  if (Busy()) return;
  KeyBusyTime = kPageCoolDown;
  // With three pages the turns left run 2, 1, 0 and then 2 again.
  SelPage = SelPage <= 0 ? SelPageMax - 1 : SelPage - 1;
  SelectionStatics::SelPageA = SelPage;
  RunStep = kStepPageLeft;
  engine().log().Write("sel Left" + std::to_string(SelPage));
}

void LevelScript::OnButtonRight() {
  if (Busy()) return;
  KeyBusyTime = kPageCoolDown;
  SelPage = SelPage < SelPageMax - 1 ? SelPage + 1 : 0;
  SelectionStatics::SelPageA = SelPage;
  RunStep = kStepPageRight;
}

void LevelScript::OnButtonExit() {
  if (Busy()) return;
  KeyBusyTime = kLeaveCoolDown;
  engine().LoadScene(scenes::kMenu);
}

// The page shown stays in SelPageA, so the game's way back lands on it.
void LevelScript::StartLevel(int levelIndex) {
  // The level and the advert flags are set before the scene change is requested, so they are in
  // place when the game scene starts.
  SelectionStatics::SelLevelA = levelIndex;
  AdvertRequests::BannerViewCloseFlag = true;
  AdvertRequests::InterstitialShowFlag = true;
  engine().LoadScene(scenes::kClassicGame);
}

}  // namespace tessera
