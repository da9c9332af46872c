/*
 * Turns the command line's direct-start options into a running scene without going through the
 * menu. The options are first checked for combinations that make no sense; the start then fills
 * the selection statics the scenes share, creates the helper objects and loads the first scene, in
 * that order. A continued game, the classic select and a single level each take their own path.
 * The last functions tie a run's end to a missing scene or to the final panel, through callbacks
 * kept by the engine and the frame loop.
 */
#include "shell/direct_start.h"

#include <charconv>
#include <vector>

#include "frontend/level_script.h"
#include "frontend/quick_show_proc.h"
#include "platform/core/ui.h"

#include "progress/selection_statics.h"
#include "progress/records.h"
#include "progress/scene_names.h"
#include "platform/core/engine.h"
#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "play/continue_game.h"
#include "play/demo_player.h"
#include "play/play_trace.h"
#include "shell/start_script.h"

namespace shell {

namespace {

constexpr const char* kSelectMode = "select";

// "3,17,249" -> classic level indices, one to nine of them.
std::string ParsePreviewLevels(const std::string& text, std::vector<int>& levels) {
  // Returns the usage text for a bad list and an empty string for a good one. `levels` may hold
  // part of a bad list, so callers must look at the returned text before using it.
  const std::string usage = "--preview-levels takes one to nine classic level indices 0 to " +
                            std::to_string(tessera::SelectionStatics::DefMaxLevelA - 1) + ", comma-separated; got \"" +
                            text + "\"";
  levels.clear();
  std::size_t start = 0;
  // The test is <= so that a trailing comma still yields one more, empty item: "3," has size 2,
  // start becomes 2, and from_chars finds no number there. With < that list would pass.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    int level = -1;
    const auto [stop, error] = std::from_chars(text.data() + start, text.data() + end, level);
    // Comparing `stop` with the end of the item refuses leftovers such as "3x", which from_chars
    // alone would read as 3.
    if (error != std::errc() || stop != text.data() + end || level < 0 || level >= tessera::SelectionStatics::DefMaxLevelA)
      return usage;
    levels.push_back(level);
    start = end + 1;
  }
  if (levels.empty() || static_cast<int>(levels.size()) > tessera::LevelScript::CamMax) return usage;
  return "";
}

// Once the select has shown its first page, the previews show the levels
// asked for instead (captions follow), e.g. the largest ones for a benchmark.
class PreviewLevelsOverride : public core::Component {
 public:
  explicit PreviewLevelsOverride(std::vector<int> levels) : levels_(std::move(levels)) {}
  void OnFrame() override {
    // The swap happens once; later page changes in the select are left alone.
    if (done_) return;
    core::GameObject* object = engine().Find("LevelScript");
    auto* screen = object ? object->GetComponent<tessera::LevelScript>() : nullptr;
    // Until the screen exists and is idle, this returns and tries again next frame.
    if (!screen || screen->RunStep != tessera::LevelScript::kStepIdle) return;
    done_ = true;
    for (std::size_t k = 0; k < levels_.size(); ++k) {
      // The index stays in range because ParsePreviewLevels() lets through no more than CamMax
      // levels.
      core::GameObject* preview = screen->LCamManager[k];
      if (!preview) continue;
      // The two messages carry different numbers: the first the preview's slot, the second the
      // level to show. For "3,17" slot 1 gets 1 and then 17.
      preview->SendMessage(tessera::QuickShowProc::kRemoveCube, static_cast<int>(k));
      preview->SendMessage(tessera::QuickShowProc::kCreateLevel, levels_[k]);
      if (core::UiText* caption = screen->CamLevelText[k]) caption->text = screen->Caption(levels_[k]);
    }
  }

 private:
  std::vector<int> levels_;
  bool done_ = false;
};

// The classic select as the menu's classic button opens it, on the page asked for.
void OpenSelectDirectly(core::Engine& engine, const Options& options) {
  using tessera::SelectionStatics;
  // The stored settings are read first, so that a theme from the command line replaces the stored
  // one and not the other way round.
  SelectionStatics::ReadSetting(engine.prefs());
  if (options.theme >= 0) SelectionStatics::SelStyle = options.theme;
  SelectionStatics::SelThemes = 0;
  SelectionStatics::SelPageA = options.page;
  engine.CreateObject("StartScript").AddComponent<tessera::StartScript>().StartTime = 0;
  engine.StartFirstScene(tessera::scenes::kClassicSelect);
  std::vector<int> levels;
  // A list that does not parse adds no override here; the message for the user comes from
  // CheckSelectOptions().
  if (!options.previewLevels.empty() && ParsePreviewLevels(options.previewLevels, levels).empty())
    engine.CreateObject("PreviewLevels").AddComponent<PreviewLevelsOverride>(std::move(levels));
}

std::string CheckSelectOptions(const Options& options) {
  if (options.levelGiven) return "--level needs --mode classic or --mode challenge";
  if (options.demo) return "--demo needs --mode classic or --mode challenge";
  if (options.exitAfterFinish) return "--exit-after-finish needs --mode classic or --mode challenge";
  // Rounds up, so a last page that is only partly filled counts. With 250 levels and nine previews
  // a page, 249 / 9 + 1 gives 28 pages, numbered 0 to 27.
  const int pages = (tessera::SelectionStatics::DefMaxLevelA - 1) / tessera::LevelScript::CamMax + 1;
  if (options.page < 0 || options.page >= pages)
    return "--page takes 0 to " + std::to_string(pages - 1) + "; got " + std::to_string(options.page);
  std::vector<int> levels;
  if (!options.previewLevels.empty()) return ParsePreviewLevels(options.previewLevels, levels);
  return "";
}

}  // namespace

std::string CheckDirectStartOptions(const Options& options) {
  if (options.continueGame) {
    if (!options.mode.empty()) return "--continue goes into the saved game; it takes no --mode";
    if (options.levelGiven) return "--continue goes into the saved game; it takes no --level";
    if (options.theme >= 0) return "--continue plays the saved game in its own theme; it takes no --theme";
    if (options.demo) return "--demo needs --mode classic or --mode challenge";
  }
  // This also covers --continue, whose mode is empty by now, so it takes neither of these two.
  if (options.mode != kSelectMode) {
    if (options.pageGiven) return "--page needs --mode select";
    if (!options.previewLevels.empty()) return "--preview-levels needs --mode select";
  }
  if (options.mode.empty()) {
    // --exit-after-finish gets through with --continue, since a saved game can be finished too.
    if (options.continueGame) return "";
    if (options.levelGiven) return "--level needs --mode classic or --mode challenge";
    if (options.demo) return "--demo needs --mode classic or --mode challenge";
    if (options.exitAfterFinish) return "--exit-after-finish needs --mode classic or --mode challenge";
    if (options.theme >= 0) return "--theme needs --mode classic or --mode challenge";
    return "";
  }
  if (options.mode == kSelectMode) return CheckSelectOptions(options);
  if (options.mode != "classic" && options.mode != "challenge")
    return "--mode takes classic, challenge or select; got \"" + options.mode + "\"";
  const int levels = options.mode == "classic" ? tessera::SelectionStatics::DefMaxLevelA : tessera::SelectionStatics::DefMaxLevelB;
  // The limit depends on the mode: with 250 classic and 300 challenge levels, 270 is accepted for
  // challenge only. A level left at its default is checked as well.
  if (options.level < 0 || options.level >= levels)
    return "--level of " + options.mode + " mode takes 0 to " + std::to_string(levels - 1) + "; got " +
           std::to_string(options.level);
  return "";
}

// An unknown mode counts too, and StartLevelDirectly() would play it as classic, so
// CheckDirectStartOptions() has to come first.
bool WantsDirectStart(const Options& options) { return !options.mode.empty() || options.continueGame; }

namespace {

// The saved game as the menu's Continue opens it; without one, the normal start.
void ContinueDirectly(core::Engine& engine, const Options& options) {
  const std::optional<tessera::SavedGame> game = tessera::ContinuableGame(engine.prefs(), engine.log());
  if (!game) {
    engine.log().Write("No saved game to continue; starting as usual");
    engine.StartFirstScene(tessera::scenes::kBoot);
    return;
  }
  // This call also names the scene to load, so it has to run before StartFirstScene().
  const char* scene = tessera::PrepareToContinue(engine.prefs(), engine.log(), *game);
  if (options.tracePlay) tessera::StartPlayTrace(engine);
  engine.CreateObject("StartScript").AddComponent<tessera::StartScript>().StartTime = 0;
  engine.StartFirstScene(scene);
}

}  // namespace

void StartLevelDirectly(core::Engine& engine, const Options& options) {
  if (options.continueGame) return ContinueDirectly(engine, options);
  if (options.mode == kSelectMode) return OpenSelectDirectly(engine, options);
  using tessera::SelectionStatics;
  SelectionStatics::ReadSetting(engine.prefs());
  if (options.theme >= 0) SelectionStatics::SelStyle = options.theme;
  const bool challenge = options.mode == "challenge";
  // SelThemes holds the mode here, 1 for challenge and 0 for classic; the theme is in SelStyle.
  // The level goes into the static of the chosen mode, and the other keeps its value.
  SelectionStatics::SelThemes = challenge ? 1 : 0;
  (challenge ? SelectionStatics::SelLevelB : SelectionStatics::SelLevelA) = options.level;
  // The ladder loads the unlock progress before any challenge level can start;
  // without it a finish would store a lower progress than the one kept.
  if (challenge) {
    // The times read here are dropped; the call is made for the progress it loads.
    tessera::ChallengeRecordTimes times;
    tessera::ReadChallengeRecords(engine.prefs(), engine.log(), times);
  }
  if (options.demo) tessera::StartDemoPlayer(engine);
  if (options.tracePlay) tessera::StartPlayTrace(engine);
  // The boot object comes along for the language and the adverts, without its
  // countdown to the menu.
  engine.CreateObject("StartScript").AddComponent<tessera::StartScript>().StartTime = 0;
  engine.StartFirstScene(challenge ? tessera::scenes::kChallengeGame : tessera::scenes::kClassicGame);
}

// No panel, as before the game scene is up, counts as not showing.
bool FinalPanelShowing(const core::Engine& engine) {
  const core::GameObject* panel = engine.Find("FinalPanel");
  return panel && panel->activeSelf();
}

}  // namespace shell

namespace shell {

void HandleMissingScenes(core::Engine& engine, bool headless) {
  // The handler runs after this function has returned, so it copies `headless` and refers to the
  // engine that stores it.
  engine.onMissingScene = [&engine, headless](const std::string& name) {
    if (!headless) return;
    engine.log().Write("Scene " + name + " is not part of this build yet; the headless run ends here");
    engine.RequestQuit();
  };
}

void StopAtFinish(core::FrameLoopOptions& loop, bool headless, bool& finished) {
  // A negative maxFrames means no limit was set, and one that was set is kept. The default is
  // 108000 frames, half an hour at 60 a second.
  if (headless && loop.maxFrames < 0) loop.maxFrames = kFinishFrameLimit;
  // Wraps the callback already in place, so that one must be installed before this call; setting
  // afterFrame later would discard this check. `finished` is held by reference and must outlive
  // the loop. Returning false stops the loop, and on the finishing frame the earlier callback is
  // not run.
  loop.afterFrame = [&finished, next = loop.afterFrame](core::Engine& engine) {
    finished = FinalPanelShowing(engine);
    return !finished && (!next || next(engine));
  };
}

}  // namespace shell
