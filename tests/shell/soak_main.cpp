// Soak: random input across every scene the program registers, headless, with
// the board's invariants checked after every frame.
//
//   soak [--inputs N] [--seed S]
//
// Defaults come from TESSERA_SOAK_INPUTS (2000) and TESSERA_SOAK_SEED (1).
// Inputs: taps, one-finger drags, two-finger moves, pinches, keys, clicks on
// the live buttons (found by walking them, clicked by path or pressed where
// they show), waits, and now and then a jump to another scene. Many are taps
// on free tiles found through their screen positions, and half of the games
// are played through to their final panel before any button or jump, so that
// levels are finished and not only fumbled. A broken invariant prints the
// seed, the input and the frame, and fails the run.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/make_cube.h"
#include "board/theme_materials.h"
#include "progress/selection_statics.h"
#include "platform/core/adverts.h"
#include "platform/core/backend.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/statics.h"
#include "platform/core/ui.h"
#include "play/demo_player.h"
#include "play/play_script.h"
#include "shell/app.h"
#include "progress/scene_names.h"

namespace {

using tessera::MakeCube;
using tessera::SelectionStatics;
using tessera::PlayScript;

// ------------------------------------------------------------ invariants

// The board's state that a fresh count writes, put back afterwards so the
// check leaves the game as it found it.
struct CountState {
  MakeCube::FlagGrid freeFlags, pairedFlags;
  int onlyX, onlyY, hit[6], pairs;
  explicit CountState(const MakeCube& b)
      : freeFlags(b.childCubeObjEnChk),
        pairedFlags(b.childCubeObjTempB),
        onlyX(b.SelectOneOnlyX),
        onlyY(b.SelectOneOnlyY),
        hit{b.enPairHitX1, b.enPairHitY1, b.enPairHitZ1, b.enPairHitX2, b.enPairHitY2, b.enPairHitZ2},
        pairs(PlayScript::enPairAmounmt) {}
  void Restore(MakeCube& b) const {
    b.childCubeObjEnChk = freeFlags;
    b.childCubeObjTempB = pairedFlags;
    b.SelectOneOnlyX = onlyX;
    b.SelectOneOnlyY = onlyY;
    b.enPairHitX1 = hit[0], b.enPairHitY1 = hit[1], b.enPairHitZ1 = hit[2];
    b.enPairHitX2 = hit[3], b.enPairHitY2 = hit[4], b.enPairHitZ2 = hit[5];
    PlayScript::enPairAmounmt = pairs;
  }
};

// What must hold on a board between any two frames; "" when it does.
std::string BrokenInvariant(MakeCube& board, const PlayScript& screen) {
  // Until the screen has started the level the grids are empty and the
  // statics are the last level's.
  if (screen.RunStep <= 1000) return "";
  const int maxX = MakeCube::DefMaxX, maxY = MakeCube::DefMaxY, maxZ = MakeCube::DefMaxZ;
  if (maxX < 1 || maxX > MakeCube::kMaxDefMaxX || maxY < 1 || maxY > MakeCube::kMaxDefMaxY || maxZ < 0 ||
      maxZ > MakeCube::kMaxDefMaxZ)
    return "grid bounds " + std::to_string(maxX) + " " + std::to_string(maxY) + " " + std::to_string(maxZ);

  int tiles = 0;
  std::array<bool, MakeCube::kTileSlots> seen{};
  for (int z = 0; z < MakeCube::kGridZ; ++z)
    for (int y = 0; y < MakeCube::kGridY; ++y)
      for (int x = 0; x < MakeCube::kGridX; ++x) {
        const int number = board.childCubeObjIdx(x, y, z);
        if (number < 1) continue;
        const auto at = [&] { return " at " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z); };
        if (x < 1 || x >= maxX || y < 1 || y >= maxY || z >= maxZ) return "tile outside the level's box" + at();
        if (number >= MakeCube::kTileSlots) return "tile number " + std::to_string(number) + at();
        if (seen[static_cast<std::size_t>(number)]) return "tile " + std::to_string(number) + " in two cells" + at();
        seen[static_cast<std::size_t>(number)] = true;
        const core::GameObject* object = board.TileByNumber(number);
        if (!object || object->destroyed()) return "cell holds a tile that has no object" + at();
        const int face = board.childCubeObjType(x, y, z);
        if (face < 1 || face > tessera::themes::kFaceCodes) return "face " + std::to_string(face) + at();
        ++tiles;
      }
  if (tiles != PlayScript::CardAmount)
    return "tiles left " + std::to_string(PlayScript::CardAmount) + ", on the board " + std::to_string(tiles);

  // The flags and the pair count are current once no check or deal is due
  // (the last pair leaves the board without a scan: nothing is left to free).
  if (board.MaskCanbeSelectTime <= 0 && MakeCube::RepTime <= 0 && tiles > 0) {
    for (int z = 0; z < maxZ; ++z)
      for (int y = 1; y < maxY; ++y)
        for (int x = 1; x < maxX; ++x) {
          const bool free = board.Occupied(x, y, z) && board.CheckOneCanbeSelect(x, y, z, 0);
          if ((board.childCubeObjEnChk(x, y, z) == 1) != free)
            return "free flag at " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) +
                   " disagrees with the rule";
        }
    const CountState kept(board);
    board.MaskCanbeSelectByWalk();
    const int fresh = board.CheckAllEnPairByWalk();
    kept.Restore(board);
    if (fresh != PlayScript::enPairAmounmt)
      return "pair count " + std::to_string(PlayScript::enPairAmounmt) + ", a fresh count " + std::to_string(fresh);
  }

  const bool markerShown = board.childCubeMask0 && board.childCubeMask0->activeSelf();
  if (MakeCube::SeledCount != 1) {
    if (MakeCube::SeledCount != 0 || markerShown) return "selection count " + std::to_string(MakeCube::SeledCount);
    return "";
  }
  const int x = board.TouchLocX0, y = board.TouchLocY0, z = board.TouchLocZ0;
  const core::GameObject* selected = board.TileAt(x, y, z);
  if (!markerShown) return "a tile is selected but its marker is hidden";
  if (!selected || selected->destroyed()) return "the selection marks a cell without a live tile";
  if (!board.CheckOneCanbeSelect(x, y, z, 0)) return "the selected tile is not free";
  if (!board.TilesLanding() && board.MoveTime <= 0 &&
      !core::Approximately(board.childCubeMask0->transform().position(),
                           selected->transform().position() + core::vec3(0.0f, 0.0f, 0.075f)))
    return "the selection marker is not on the selected tile";
  return "";
}

// ------------------------------------------------------------ the soak

struct Figures {
  long inputs = 0;
  long frames = 0;
  long playTaps = 0;
  long buttonClicks = 0;
  long levelsFinished = 0;
  std::map<std::string, long> framesByScene;
};

class Soak {
 public:
  Soak(std::uint64_t seed, core::vec2 screen) : seed_(seed), draw_(seed), backend_(screen) {
    core::ResetAllStatics();
    engine_ = std::make_unique<core::Engine>(backend_);
    engine_->random().Seed(seed);
    engine_->SetAdverts(core::MakeLocalAdService());
    engine_->log().AddSink([this](std::string_view line) {
      if (line.starts_with("Write a ") || line.starts_with("Write b ")) ++figures_.levelsFinished;
    });
    shell::RegisterContent(*engine_);
    // A scene the game names but this build lacks: go on in another one.
    engine_->onMissingScene = [this](const std::string&) { jumpWanted_ = true; };
    scenes_ = engine_->SceneNames();
  }
  ~Soak() {
    engine_.reset();
    core::ResetAllStatics();
  }

  bool Run(long inputs) {
    if (scenes_.empty()) return Fail("no scene is registered");
    PrepareFor(scenes_[static_cast<std::size_t>(draw_.Range(0, static_cast<int>(scenes_.size())))]);
    engine_->StartFirstScene(nextScene_);
    for (figures_.inputs = 0; figures_.inputs < inputs; ++figures_.inputs) {
      // At each eighth of the run a scene not seen yet is jumped to: a long
      // game must not keep a seed from ever reaching the others.
      if (inputs >= 8 && figures_.inputs > 0 && figures_.inputs % (inputs / 8) == 0 && !Unseen().empty()) {
        kind_ = "jump";
        Jump();
        if (!Frame()) return false;
      }
      if (!OneInput()) return false;
    }
    return true;
  }

  const Figures& figures() const { return figures_; }
  const std::vector<std::string>& scenes() const { return scenes_; }

 private:
  core::Input& input() { return engine_->input(); }
  core::vec2 screen() const { return backend_.ScreenSize(); }
  core::vec2 RandomPoint() {
    return {static_cast<float>(draw_.Range(0, static_cast<int>(screen().x))),
            static_cast<float>(draw_.Range(0, static_cast<int>(screen().y)))};
  }
  core::vec2 Near(core::vec2 p, float reach) { return p + core::vec2(draw_.Range(-reach, reach), draw_.Range(-reach, reach)); }

  bool Fail(const std::string& what) {
    std::fprintf(stderr, "soak: seed %llu: input %ld (%s), frame %ld, scene \"%s\": %s\n",
                 static_cast<unsigned long long>(seed_), figures_.inputs, kind_, figures_.frames,
                 engine_->sceneName().c_str(), what.c_str());
    return false;
  }

  // The level-choice screens set the selection statics before a game scene;
  // a jump does the same with drawn values, early levels more often.
  void PrepareFor(const std::string& scene) {
    nextScene_ = scene;
    SelectionStatics::SelThemes = scene == tessera::scenes::kChallengeGame ? 1 : scene == tessera::scenes::kClassicGame ? 0 : draw_.Range(0, 2);
    const bool early = draw_.Range(0, 2) == 0;
    SelectionStatics::SelLevelA = early ? draw_.Range(0, 10) : draw_.Range(0, SelectionStatics::DefMaxLevelA);
    SelectionStatics::SelLevelB = early ? draw_.Range(0, 10) : draw_.Range(0, SelectionStatics::DefMaxLevelB);
    SelectionStatics::SelStyle = draw_.Range(0, 4);
  }

  bool Frame() {
    engine_->Step(1.0f / 60.0f);
    ++figures_.frames;
    ++figures_.framesByScene[engine_->sceneName()];
    if (jumpWanted_) {
      jumpWanted_ = false;
      Jump();
    }
    core::GameObject* boardObject = engine_->Find("Scripts");
    core::GameObject* screenObject = engine_->Find("PlayScript");
    auto* board = boardObject ? boardObject->GetComponent<MakeCube>() : nullptr;
    auto* play = screenObject ? screenObject->GetComponent<PlayScript>() : nullptr;
    // A game scene just built (its screen not started yet): half of the games
    // are played through before any button or jump.
    if (play && play->RunStep == 0) focused_ = draw_.Range(0, 2) == 0;
    if (!play || play->RunStep == 10002) focused_ = false;
    if (board && play) {
      if (const std::string broken = BrokenInvariant(*board, *play); !broken.empty()) return Fail(broken);
    }
    return true;
  }
  bool Frames(int n) {
    for (int i = 0; i < n; ++i)
      if (!Frame()) return false;
    return true;
  }

  // To a scene not seen yet while there is one, so that every scene is
  // visited whatever the seed; then to any.
  std::vector<std::string> Unseen() const {
    std::vector<std::string> unseen;
    for (const std::string& scene : scenes_)
      if (!figures_.framesByScene.contains(scene)) unseen.push_back(scene);
    return unseen;
  }
  void Jump() {
    const std::vector<std::string> unseen = Unseen();
    const std::vector<std::string>& pool = unseen.empty() ? scenes_ : unseen;
    PrepareFor(pool[static_cast<std::size_t>(draw_.Range(0, static_cast<int>(pool.size())))]);
    engine_->LoadScene(nextScene_);
  }

  bool OneInput() {
    if (focused_) {
      const int roll = draw_.Range(0, 100);
      if (roll < 70) return PlayTap();
      if (roll < 78) return Tap(RandomPoint());
      if (roll < 84) return Drag();
      if (roll < 88) return TwoFingers(draw_.Range(0, 2) == 0);
      if (roll < 92) return PressKey();
      kind_ = "wait";
      return Frames(draw_.Range(1, 20));
    }
    const int roll = draw_.Range(0, 100);
    if (roll < 35) return PlayTap();
    if (roll < 47) return Tap(RandomPoint());
    if (roll < 57) return Drag();
    if (roll < 64) return TwoFingers(false);
    if (roll < 70) return TwoFingers(true);
    if (roll < 76) return PressKey();
    if (roll < 87) return ClickButton();
    if (roll < 99) {
      kind_ = "wait";
      return Frames(draw_.Range(1, 40));
    }
    kind_ = "jump";
    Jump();
    return Frame();
  }

  bool Tap(core::vec2 point) {
    kind_ = "tap";
    input().FingerDown(0, point);
    if (!Frame()) return false;
    input().FingerUp(0);
    return Frame();
  }

  // A tile that takes a pair, once the board is at rest; otherwise a short wait.
  bool PlayTap() {
    kind_ = "play";
    // Random keys and clicks pause the game; a player who plays comes back to it.
    if (engine_->holdAsked()) {
      input().KeyDown(core::Key::Other);
      return Frame();
    }
    core::GameObject* boardObject = engine_->Find("Scripts");
    core::GameObject* screenObject = engine_->Find("PlayScript");
    auto* board = boardObject ? boardObject->GetComponent<MakeCube>() : nullptr;
    auto* play = screenObject ? screenObject->GetComponent<PlayScript>() : nullptr;
    if (!board || !play || !play->_camPlayer || play->RunStep != 1007 || !tessera::BoardAtRest(*board))
      return Frames(draw_.Range(1, 10));
    const std::optional<core::vec2> point = tessera::PairTapPoint(*engine_, *board, *play->_camPlayer);
    if (!point) return Drag();  // turn the camera to bring other tiles into view
    ++figures_.playTaps;
    if (!Tap(*point)) return false;
    kind_ = "play";
    return Frames(draw_.Range(0, 4));
  }

  bool Drag() {
    kind_ = "drag";
    core::vec2 at = RandomPoint();
    input().FingerDown(0, at);
    const int steps = draw_.Range(3, 20);
    for (int i = 0; i < steps; ++i) {
      if (!Frame()) return false;
      at = Near(at, 40.0f);
      input().FingerMove(0, at);
    }
    if (!Frame()) return false;
    input().FingerUp(0);
    return Frame();
  }

  // Two fingers moving together (a pan) or apart and together (a pinch).
  bool TwoFingers(bool pinch) {
    kind_ = pinch ? "pinch" : "two-finger move";
    core::vec2 a = RandomPoint(), b = Near(a, 200.0f);
    input().FingerDown(0, a);
    input().FingerDown(1, b);
    const int steps = draw_.Range(3, 16);
    const core::vec2 step(draw_.Range(-12.0f, 12.0f), draw_.Range(-12.0f, 12.0f));
    for (int i = 0; i < steps; ++i) {
      if (!Frame()) return false;
      if (pinch) {
        a -= step;
        b += step;
      } else {
        a += step;
        b += step;
      }
      input().FingerMove(0, a);
      input().FingerMove(1, b);
    }
    if (!Frame()) return false;
    input().FingerUp(0);
    input().FingerUp(1);
    return Frame();
  }

  bool PressKey() {
    kind_ = "key";
    // Now and then with Ctrl, Shift or both held: undo, redo and restart are chords.
    const auto key = static_cast<core::Key>(draw_.Range(0, static_cast<int>(core::Key::Count)));
    const unsigned mods = draw_.Range(0, 3) == 0 ? static_cast<unsigned>(draw_.Range(1, 4)) : core::kNoMods;
    input().KeyDown(key, mods);
    return Frame();
  }

  // A live button: clicked by its path as a script does, or pressed where it shows.
  bool ClickButton() {
    kind_ = "button";
    std::vector<core::UiButton*> live;
    for (core::UiButton* button : engine_->FindComponents<core::UiButton>())
      if (button->interactable && button->gameObject().activeInHierarchy()) live.push_back(button);
    if (live.empty()) return Frame();
    core::UiButton* button = live[static_cast<std::size_t>(draw_.Range(0, static_cast<int>(live.size())))];
    ++figures_.buttonClicks;
    if (draw_.Range(0, 2) == 0) {
      const std::string path = button->gameObject().Path();
      core::GameObject* found = engine_->Find(path);
      if (!found || !found->GetComponent<core::UiButton>()) return Fail("no button at its own path " + path);
      found->GetComponent<core::UiButton>()->Click();
      return Frame();
    }
    const auto* rect = button->gameObject().GetComponent<core::UiRect>();
    if (!rect) return Frame();
    const core::vec4 r = rect->ScreenRect();
    return Tap({r.x + r.z / 2, r.y + r.w / 2});
  }

  std::uint64_t seed_;
  core::Random draw_;
  core::NullBackend backend_;
  std::unique_ptr<core::Engine> engine_;
  std::vector<std::string> scenes_;
  std::string nextScene_;
  bool jumpWanted_ = false;
  bool focused_ = false;
  const char* kind_ = "start";
  Figures figures_;
};

long FromEnvironment(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *end == '\0' ? value : -1;
}

}  // namespace

int main(int argc, char** argv) {
  long inputs = FromEnvironment("TESSERA_SOAK_INPUTS", 2000);
  long seed = FromEnvironment("TESSERA_SOAK_SEED", 1);
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    char* end = nullptr;
    const long value = std::strtol(argv[i + 1], &end, 10);
    if (*end != '\0') inputs = -1;
    else if (name == "--inputs") inputs = value;
    else if (name == "--seed") seed = value;
    else inputs = -1;
  }
  if (argc % 2 == 0 || inputs < 1 || seed < 0) {
    std::fprintf(stderr, "usage: soak [--inputs N] [--seed S] (defaults from TESSERA_SOAK_INPUTS, TESSERA_SOAK_SEED)\n");
    return 2;
  }
  // Phones held upright and desktop windows get different layouts.
  const core::vec2 screen = seed % 2 == 0 ? core::vec2{1080, 2340} : core::vec2{1280, 720};
  Soak soak(static_cast<std::uint64_t>(seed), screen);
  const bool ok = soak.Run(inputs);
  const Figures& f = soak.figures();
  std::printf("soak: seed %ld, %.0fx%.0f: %ld inputs, %ld frames, %ld play taps, %ld button clicks, %ld levels finished\n",
              seed, screen.x, screen.y, f.inputs, f.frames, f.playTaps, f.buttonClicks, f.levelsFinished);
  std::printf("soak: scenes visited %zu of %zu:", f.framesByScene.size(), soak.scenes().size());
  for (const auto& [name, frames] : f.framesByScene) std::printf(" %s (%ld frames)", name.c_str(), frames);
  std::printf("\n");
  if (ok && f.framesByScene.size() < soak.scenes().size() && inputs >= 2000) {
    std::fprintf(stderr, "soak: seed %ld: some registered scene was never visited\n", seed);
    return 1;
  }
  return ok ? 0 : 1;
}
