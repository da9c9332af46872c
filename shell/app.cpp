/*
 * Builds a whole run of the program and ends it. Start first serves the modes that need no engine,
 * then checks script, settings, log file and data folder, and only after that makes the backend
 * and the engine. It then fills in the engine's services, registers the scenes, starts one and
 * prepares the frame loop's options. RunApp passes those to the loop and hands the result to
 * Finish, which writes waiting preferences and works out the exit code. A null run means there is
 * nothing left to do, and the status says whether that was success.
 */
#include "shell/app.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <random>

#include "board/autoplay.h"
#include "assets/art_catalog.h"
#include "board/levels/level_catalogue.h"
#include "platform/core/adverts.h"
#include "platform/core/engine.h"
#include "platform/core/frame_loop.h"
#include "platform/core/language.h"
#include "platform/core/prefs.h"
#include "platform/core/script.h"
#include "platform/core/statics.h"
#include "play/play_trace.h"
#include "progress/scene_names.h"
#include "progress/sound_setting.h"
#include "shell/data_dir.h"
#include "shell/direct_start.h"
#include "shell/house_adverts.h"
#include "shell/scenes/scene_list.h"
#include "shell/settings.h"
#include "shell/start_script.h"

namespace shell {

// Where the engine's log goes: a file (--log) or standard error.
struct LogTarget {
  std::ofstream file;
  bool Open(const std::string& path) {
    // An empty path leaves the file closed, which Attach takes as the choice of standard error.
    if (path.empty()) return true;
    file.open(path, std::ios::app);
    return static_cast<bool>(file);
  }
  void Attach(core::Log& log) {
    if (file.is_open()) {
      // The sink keeps a pointer to this target, so it must stay in place as long as the log
      // writes. Each line is flushed, so it is not left in the buffer if the program stops
      // abruptly.
      log.AddSink([this](std::string_view line) { file << line << '\n' << std::flush; });
    } else {
      log.AddSink([](std::string_view line) { std::cerr << line << '\n'; });
    }
  }
};

namespace {

std::unique_ptr<core::Backend> MakeBackend(const Options& options, const std::filesystem::path& dataDir,
                                           const WindowFactory& openWindow, std::string& error) {
  const core::vec2 size{static_cast<float>(options.width), static_cast<float>(options.height)};
  if (options.headless) return std::make_unique<core::NullBackend>(size);
  if (openWindow) return openWindow(options, dataDir, error);
  error = "this build has no window; run with --headless";
  return nullptr;
}

// Values the store could not take during the run (another process held it
// locked) get a last, patient chance before the program ends.
void FlushPrefs(core::Engine& engine) {
  core::PrefStore& prefs = engine.prefs();
  const std::size_t waiting = prefs.pendingWrites();
  if (waiting == 0) return;
  engine.log().Write("Writing " + std::to_string(waiting) + " kept preference values before exit");
  // Waits up to five seconds for the store; values still waiting after that are lost with the
  // process, so the log gives their number.
  if (prefs.Flush(std::chrono::seconds(5))) return;
  engine.log().Write("Warning: the preference store stayed locked or failing; " +
                     std::to_string(prefs.pendingWrites()) + " values written in this run are not kept");
}

}  // namespace

void RegisterContent(core::Engine& engine) {
  art::RegisterArt(engine.resources());
  RegisterAllScenes(engine);
}

void StartSound(core::Engine& engine, bool headless, const std::filesystem::path& dataDir, const AudioFactory& openAudio) {
  if (!headless && openAudio) {
    std::string warning;
    std::unique_ptr<core::Audio> audio = openAudio(dataDir, warning);
    if (!audio) engine.log().Write("Warning: " + warning + "; the game plays on without sound");
    engine.SetAudio(std::move(audio));
  }
  // Comes last because the stored choice has to reach the service that has just been put in.
  tessera::ApplySoundSetting(engine);
}

AppRun::AppRun(const Options& options) : options_(options), logTarget_(std::make_unique<LogTarget>()) {}
// Defined here, where LogTarget is complete, because the unique_ptr has to be able to delete it.
AppRun::~AppRun() = default;

// Status 2 stands for a bad option or input file, 1 for a data folder or backend that could not be
// had, and 0 with a null run for a finished job such as dumping the layouts. Board autoplay
// supplies its own status.
std::unique_ptr<AppRun> AppRun::Start(const Options& options, const WindowFactory& openWindow,
                                      const AudioFactory& openAudio, int& status) {
  status = 0;
  if (options.dumpLayouts) {
    tessera::levels::DumpLayouts(std::cout);
    return nullptr;
  }
  if (!options.boardAutoplay.empty()) {
    if (!options.headless) {
      std::cerr << "tessera: error: --board-autoplay runs headless only; add --headless\n";
      status = 2;
      return nullptr;
    }
    // Without a given seed this uses 1, so repeated runs start from the same seed; the game proper
    // draws a random one instead.
    status = tessera::RunBoardAutoplay(options.boardAutoplay, options.seedGiven ? options.seed : 1, std::cout, std::cerr);
    return nullptr;
  }
  const auto fail = [&status](int code, const std::string& message) {
    std::cerr << "tessera: error: " << message << '\n';
    status = code;
    return nullptr;
  };

  core::ScriptParseResult script;
  if (!options.script.empty()) {
    script = core::LoadScript(options.script);
    if (!script.ok()) return fail(2, script.error);
  }

  const SettingsResult settings =
      LoadSettings(options.settings.empty() ? DefaultSettingsPath() : std::filesystem::path(options.settings));
  if (!settings.error.empty()) return fail(2, settings.error);

  std::unique_ptr<AppRun> run(new AppRun(options));
  if (!run->logTarget_->Open(options.log)) return fail(2, "cannot write the log file " + options.log);

  // A headless run draws nothing, so it goes on without art unless a folder was named.
  const char* dataOverride = std::getenv("TESSERA_DATA_DIR");
  const DataDirResult data = FindDataDir(ExecutableDir(), dataOverride);
  // An environment variable that is set but empty does not count as a named folder.
  if (!data.error.empty() && (!options.headless || (dataOverride && *dataOverride))) return fail(1, data.error);

  std::string error;
  run->backend_ = MakeBackend(options, data.dir, openWindow, error);
  if (!run->backend_) return fail(1, error);

  // Comes before UseAdvertIds, since the reset of StartScript empties the advert ids.
  core::ResetAllStatics();
  run->engine_ = std::make_unique<core::Engine>(*run->backend_);
  core::Engine& engine = *run->engine_;
  engine.SetUptime(options.uptime);
  // Attached before the preference store is opened, so the messages of that step reach the log.
  run->logTarget_->Attach(engine.log());
  engine.random().Seed(options.seedGiven ? options.seed : std::random_device{}());
  engine.SetLanguage(options.lang.empty() ? core::DeviceLanguage() : core::LanguageFromLocale(options.lang));

  core::OpenedPrefStore prefs = core::OpenPrefStore(options.prefs.empty() ? core::DefaultPrefsPath() : std::filesystem::path(options.prefs));
  for (const auto& message : prefs.messages) engine.log().Write(message);
  engine.SetPrefs(std::move(prefs.store));
  engine.SetAdverts(core::MakeLocalAdService(HouseAdverts(settings.settings.advertsEnabled)));
  tessera::StartScript::UseAdvertIds(settings.settings.advertAppId, settings.settings.advertBannerId,
                                     settings.settings.advertInterstitialId);

  // A window's sound device can take a tenth of a second to open, or to find
  // that there is none: it opens after the first frame is shown. Until then the
  // silent service holds the stored choice, so a sound switch shows it at once.
  const bool soundAfterFirstFrame = !options.headless && openAudio;
  if (soundAfterFirstFrame) tessera::ApplySoundSetting(engine);
  else StartSound(engine, options.headless, data.dir, openAudio);

  engine.resources().assetRoot = data.dir.string();
  RegisterContent(engine);
  HandleMissingScenes(engine, options.headless);
  if (options.tracePlay) tessera::StartPlayTrace(engine);
  if (WantsDirectStart(options)) StartLevelDirectly(engine, options);
  else engine.StartFirstScene(tessera::scenes::kBoot);

  // The loop gets only a raw pointer, so the player belongs to the run and lives as long.
  run->player_ = std::make_unique<core::ScriptPlayer>(script.steps);
  core::FrameLoopOptions& loop = run->loop_;
  loop.fixedStep = options.headless || options.benchFrames > 0;
  loop.maxFrames = options.benchFrames > 0 ? options.benchFrames : options.frames;
  loop.screenshotAtEnd = options.screenshot;
  if (!options.script.empty()) loop.script = run->player_.get();
  // Without a window there is nobody to close it: a headless run with neither a
  // frame count nor a script stops after one frame.
  if (options.headless && loop.maxFrames < 0 && options.script.empty() && !options.exitAfterFinish) loop.maxFrames = 1;
  // Returning false ends the loop, so a headless script run without a frame count stops once the
  // player has finished.
  if (!options.script.empty() && loop.maxFrames < 0 && options.headless)
    loop.afterFrame = [player = run->player_.get()](core::Engine&) { return !player->finished(); };
  if (options.exitAfterFinish) StopAtFinish(loop, options.headless, run->finished_);
  if (soundAfterFirstFrame) {
    // Wraps whatever check was set above, so this block has to stay last. The folder and the
    // factory are copied because the locals of Start are gone when the first frame ends; started
    // lets the sound open just once, and without an earlier check the loop goes on.
    loop.afterFrame = [then = std::move(loop.afterFrame), dataDir = data.dir, openAudio,
                       started = false](core::Engine& e) mutable {
      if (!started) {
        started = true;
        StartSound(e, false, dataDir, openAudio);
      }
      return !then || then(e);
    };
  }
  return run;
}

int AppRun::Finish(const core::FrameLoopResult& ran) {
  for (const auto& problem : ran.problems) std::cerr << "tessera: " << problem << '\n';
  FlushPrefs(*engine_);
  if (options_.benchFrames > 0) {
    // Adding 0.5 before the cut rounds to the nearest whole: 300 frames in 5.03 seconds give 59.6,
    // shown as 60. No measured time gives 0.
    const double fps = ran.seconds > 0 ? static_cast<double>(ran.frames) / ran.seconds : 0.0;
    std::cout << ran.frames << " frames, " << static_cast<long>(fps + 0.5) << " fps" << std::endl;
    if (ran.longestFrameAt > 0)
      std::cout << "longest frame after the first: " << std::fixed << std::setprecision(1) << ran.longestFrame * 1000.0
                << " ms (frame " << ran.longestFrameAt << ")" << std::defaultfloat << std::endl;
  }
  // Missing the finish gets its own message only when nobody asked to quit and the loop had no
  // problems; those are already printed and give 1 below.
  if (options_.exitAfterFinish && !finished_ && !engine_->quitRequested() && ran.problems.empty()) {
    std::cerr << "tessera: the level did not finish within " << ran.frames << " frames\n";
    return 1;
  }
  return ran.problems.empty() ? 0 : 1;
}

int RunApp(const Options& options, const WindowFactory& openWindow, const AudioFactory& openAudio) {
  int status = 0;
  std::unique_ptr<AppRun> run = AppRun::Start(options, openWindow, openAudio, status);
  if (!run) return status;
  return run->Finish(core::RunFrameLoop(run->engine(), run->loop()));
}

}  // namespace shell
