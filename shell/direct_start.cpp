#include "shell/direct_start.h"

#include "progress/selection_statics.h"
#include "progress/records.h"
#include "progress/scene_names.h"
#include "progress/scene_names.h"
#include "platform/core/engine.h"
#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "play/demo_player.h"
#include "play/play_trace.h"
#include "shell/start_script.h"

namespace shell {

std::string CheckDirectStartOptions(const Options& options) {
  if (options.mode.empty()) {
    if (options.levelGiven) return "--level needs --mode classic or --mode challenge";
    if (options.demo) return "--demo needs --mode classic or --mode challenge";
    if (options.exitAfterFinish) return "--exit-after-finish needs --mode classic or --mode challenge";
    if (options.theme >= 0) return "--theme needs --mode classic or --mode challenge";
    return "";
  }
  if (options.mode != "classic" && options.mode != "challenge")
    return "--mode takes classic or challenge; got \"" + options.mode + "\"";
  const int levels = options.mode == "classic" ? tessera::SelectionStatics::DefMaxLevelA : tessera::SelectionStatics::DefMaxLevelB;
  if (options.level < 0 || options.level >= levels)
    return "--level of " + options.mode + " mode takes 0 to " + std::to_string(levels - 1) + "; got " +
           std::to_string(options.level);
  return "";
}

bool WantsDirectStart(const Options& options) { return !options.mode.empty(); }

void StartLevelDirectly(core::Engine& engine, const Options& options) {
  using tessera::SelectionStatics;
  SelectionStatics::ReadSetting(engine.prefs());
  if (options.theme >= 0) SelectionStatics::SelStyle = options.theme;
  const bool challenge = options.mode == "challenge";
  SelectionStatics::SelThemes = challenge ? 1 : 0;
  (challenge ? SelectionStatics::SelLevelB : SelectionStatics::SelLevelA) = options.level;
  // The ladder loads the unlock progress before any challenge level can start;
  // without it a finish would store a lower progress than the one kept.
  if (challenge) {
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

bool FinalPanelShowing(const core::Engine& engine) {
  const core::GameObject* panel = engine.Find("FinalPanel");
  return panel && panel->activeSelf();
}

}  // namespace shell

namespace shell {

void HandleMissingScenes(core::Engine& engine, bool headless) {
  engine.onMissingScene = [&engine, headless](const std::string& name) {
    if (!headless) return;
    engine.log().Write("Scene " + name + " is not part of this build yet; the headless run ends here");
    engine.RequestQuit();
  };
}

void StopAtFinish(core::FrameLoopOptions& loop, bool headless, bool& finished) {
  if (headless && loop.maxFrames < 0) loop.maxFrames = kFinishFrameLimit;
  loop.afterFrame = [&finished, next = loop.afterFrame](core::Engine& engine) {
    finished = FinalPanelShowing(engine);
    return !finished && (!next || next(engine));
  };
}

}  // namespace shell
