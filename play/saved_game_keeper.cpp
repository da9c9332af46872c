#include "play/saved_game_keeper.h"

#include "play/continue_game.h"

#include "board/make_cube.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "play/play_script.h"
#include "progress/records.h"
#include "progress/scene_names.h"
#include "progress/selection_statics.h"

namespace tessera {

namespace {

const char* GameScene(int mode) { return mode != 0 ? scenes::kChallengeGame : scenes::kClassicGame; }

}  // namespace

// ---------------------------------------------------------------- the keeper

void SavedGameKeeper::OnStart() {
  screen_ = gameObject().GetComponent<PlayScript>();
  core::GameObject* scripts = engine().Find("Scripts");
  board_ = scripts ? scripts->GetComponent<MakeCube>() : nullptr;
  if (SelectionStatics::ContinueSavedGame) {
    SelectionStatics::ContinueSavedGame = false;
    resume_ = ContinuableGame(engine().prefs(), engine().log());
    // Only the level this scene plays.
    const int level = SelectionStatics::SelThemes != 0 ? SelectionStatics::SelLevelB : SelectionStatics::SelLevelA;
    if (resume_ && (resume_->mode != SelectionStatics::SelThemes || resume_->level != level)) resume_.reset();
  } else {
    // Another level was chosen: the one kept is given up.
    ClearSavedGame(engine().prefs());
  }
}

// After the game screen has sent the level start in its first step, and
// before the board's first deal.
void SavedGameKeeper::OnFrame() {
  if (!resume_ || !screen_ || !board_ || screen_->RunStep == 1000) return;
  board_->RestoreGame(*resume_);
  PlayScript::HintCount = resume_->hints;
  PlayScript::ReshuffleCount = resume_->reshuffles;
  screen_->ResumedRunTime = resume_->timePlayed;
  engine().log().Write("Continue " + SavedLevelName(*resume_) + ": " + std::to_string(resume_->tiles.size()) + " tiles, " +
                       std::to_string(PlayScript::enPairAmounmt) + " pairs, " +
                       core::FormatFloat(resume_->timePlayed) + " s played");
  resume_.reset();
  continued_ = true;
}

void SavedGameKeeper::OnDestroy() {
  if (!screen_ || !board_ || resume_ || cleared_ || !board_->Dealt()) return;
  // A cleared board left before its panel: the record goes with leaving, and
  // a kept game would finish it a second time.
  if (PlayScript::CardAmount == 0) {
    ClearSavedGame(engine().prefs());
    return;
  }
  Save(TimePlayed());
}

float SavedGameKeeper::TimePlayed() const {
  return screen_->StartRunFlag ? screen_->CurrentRunTime : screen_->ResumedRunTime;
}

void SavedGameKeeper::OnGui() {
  if (!screen_ || !board_ || resume_) return;
  if (continued_ && !clockLogged_ && screen_->StartRunFlag) {
    clockLogged_ = true;
    engine().log().Write("Clock continues from " + core::FormatFloat(screen_->CurrentRunTime) + " s");
  }
  if (cleared_) return;
  if (screen_->RunStep >= 10000) {
    // Once the record is written the level is over.
    if (screen_->RunStep == 10002) {
      ClearSavedGame(engine().prefs());
      cleared_ = true;
    }
    return;
  }
  if (!board_->Dealt()) return;
  const float played = TimePlayed();
  if (board_->changes() != savedChanges_ || played - savedTime_ >= kClockSaveInterval) Save(played);
}

void SavedGameKeeper::Save(float played) {
  SavedGame game;
  game.mode = screen_->SelThemes0;
  game.level = screen_->SelLevel0;
  game.theme = board_->SelStyle;
  game.hints = PlayScript::HintCount;
  game.reshuffles = PlayScript::ReshuffleCount;
  game.timePlayed = played;
  board_->CaptureGame(game);
  StoreSavedGame(engine().prefs(), game);
  savedChanges_ = board_->changes();
  savedTime_ = played;
}

bool SavedGameKeeper::Restart() {
  if (!screen_ || !board_ || !board_->Dealt()) return false;
  SavedGame game;
  game.mode = screen_->SelThemes0;
  game.level = screen_->SelLevel0;
  game.theme = board_->SelStyle;
  const PlayScript::Allowance allowance = PlayScript::AllowanceFor(game.level);
  game.hints = allowance.hints;
  game.reshuffles = allowance.reshuffles;
  game.startDeal = board_->StartDeal();
  game.tiles = game.startDeal;
  StoreSavedGame(engine().prefs(), game);
  cleared_ = true;  // nothing more is saved from this scene
  SelectionStatics::ContinueSavedGame = true;
  engine().LoadScene(GameScene(game.mode));
  return true;
}

}  // namespace tessera
