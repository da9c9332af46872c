// Playing by keyboard alone. A player who reads the board plays classic level
// 1 with keys only: it picks a tile of a free pair, moves the ring there with
// the arrows (Tab when the arrows do not get there) and presses Enter. The
// keys it pressed and the frames between them make a script; the real binary
// plays that script from the same seed, headless, and must finish the level.
// The script holds no pointer step.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "board/make_cube.h"
#include "platform/core/engine.h"
#include "platform/core/focus.h"
#include "platform/core/game_object.h"
#include "play/demo_player.h"
#include "play/play_script.h"
#include "progress/scene_names.h"
#include "progress/selection_statics.h"
#include "shell/scenes/scene_list.h"
#include "tests/support/binary_run.h"
#include "tests/support/headless.h"

namespace {

using tessera::MakeCube;
using tessera::PlayScript;

constexpr int kFinished = 10002;

core::vec2 Centre(const core::vec4& r) { return {r.x + r.z / 2, r.y + r.w / 2}; }

class KeyboardPlayer {
 public:
  KeyboardPlayer() {
    shell::RegisterAllScenes(h.engine());
    tessera::SelectionStatics::SelThemes = 0;
    tessera::SelectionStatics::SelLevelA = 0;
    h.engine().StartFirstScene(tessera::scenes::kClassicGame);
  }

  // Plays to the final panel; false when it got stuck.
  bool Play() {
    for (int round = 0; round < 400; ++round) {
      if (!WaitUntilPlayable()) return (why = "the board never came to rest", false);
      if (screen()->RunStep == kFinished) return true;
      const core::GameObject* target = Target();
      if (!target) {
        Wait(1);  // a re-deal is on its way
        continue;
      }
      if (!MoveRingTo(*target)) return false;
      Press(core::Key::Return, "Return");
    }
    return false;
  }

  std::string script;
  testing_support::Headless h;

  PlayScript* screen() { return h.engine().Find("PlayScript")->GetComponent<PlayScript>(); }
  MakeCube& board() { return *h.engine().Find("Scripts")->GetComponent<MakeCube>(); }
  core::KeyboardFocus& focus() { return *h.engine().Find("ScreenKeys")->GetComponent<core::KeyboardFocus>(); }

  void Wait(int frames) {
    h.Step(frames);
    waiting_ += frames;
  }
  void Press(core::Key key, const char* name) {
    if (waiting_ > 0) script += "wait " + std::to_string(waiting_) + "\n";
    waiting_ = 0;
    script += std::string("key ") + name + "\n";
    h.Key(key);
    Wait(1);
  }

 private:
  bool WaitUntilPlayable() {
    for (int frames = 0; frames < 60 * 30; ++frames) {
      PlayScript* s = screen();
      if (s->RunStep == kFinished || (s->RunStep == 1007 && tessera::BoardAtRest(board()))) return true;
      Wait(1);
    }
    return false;
  }

  // What a player would take: the selected tile's twin, else a tile of a free
  // pair, else the end of a row whose neighbour has its face.
  const core::GameObject* Target() {
    const MakeCube& b = board();
    if (MakeCube::SeledCount == 1) {
      const int face = b.childCubeObjType.Get(b.TouchLocX0, b.TouchLocY0, b.TouchLocZ0, 0);
      for (const auto& t : tessera::PickableTiles(b, 1))
        if (b.childCubeObjType(t.x, t.y, t.z) == face && t.object->name() != b.SeledName0) return t.object;
    }
    const auto tiles = tessera::PickableTiles(b, 0);
    for (std::size_t i = 0; i < tiles.size(); ++i)
      for (std::size_t j = i + 1; j < tiles.size(); ++j)
        if (b.childCubeObjType(tiles[i].x, tiles[i].y, tiles[i].z) == b.childCubeObjType(tiles[j].x, tiles[j].y, tiles[j].z))
          return tiles[i].object;
    for (const auto& t : tiles)
      for (const int nx : {t.x - 1, t.x + 1})
        if (b.Occupied(nx, t.y, t.z) && b.childCubeObjType.Get(nx, t.y, t.z, 0) == b.childCubeObjType(t.x, t.y, t.z))
          return t.object;
    return nullptr;
  }

  std::optional<core::vec4> RectOf(const core::GameObject* object) {
    for (const core::FocusSpot& spot : focus().Spots())
      if (spot.object == object) return spot.rect;
    return std::nullopt;
  }

 public:
  // Arrows towards the target, Tab when they bring the ring no closer.
  bool MoveRingTo(const core::GameObject& target) {
    bool tabbing = false;
    for (int presses = 0; presses < 80; ++presses) {
      const core::GameObject* at = focus().focused();
      if (at == &target) return true;
      const auto from = RectOf(at), to = RectOf(&target);
      if (!to) return (why = "the target is not on offer: " + target.name(), false);
      if (!at || !from) {
        Press(core::Key::Tab, "Tab");  // shows the ring
        continue;
      }
      if (!tabbing) {
        const core::vec2 d = Centre(*to) - Centre(*from);
        const bool across = std::fabs(d.x) >= std::fabs(d.y);
        if (across) Press(d.x > 0 ? core::Key::Right : core::Key::Left, d.x > 0 ? "Right" : "Left");
        else Press(d.y > 0 ? core::Key::Up : core::Key::Down, d.y > 0 ? "Up" : "Down");
        // Arrows that bring the ring no closer (a tile stacked over another
        // shows nearly in its place) give way to Tab.
        const auto now = RectOf(focus().focused());
        if (!now || glm::distance(Centre(*now), Centre(*to)) >= glm::distance(Centre(*from), Centre(*to))) tabbing = true;
        continue;
      }
      Press(core::Key::Tab, "Tab");
    }
    why = "the ring did not reach " + target.name();
    return false;
  }

 public:
  std::string why;

 private:
  int waiting_ = 0;
};

class KeyboardPlay : public testing_support::BinaryTest {};

TEST_F(KeyboardPlay, Level1IsPlayedToTheEndWithKeysAlone) {
  KeyboardPlayer player;
  ASSERT_TRUE(player.Play()) << "stuck with " << PlayScript::CardAmount << " tiles left: " << player.why << "\n" << player.script.substr(player.script.size() > 600 ? player.script.size() - 600 : 0);
  EXPECT_EQ(PlayScript::CardAmount, 0);
  EXPECT_EQ(player.h.engine().prefs().GetInt("RecordCountA_0"), 1) << "the finish was recorded";
  // The final panel's buttons are the ring's now that the tiles are gone.
  const core::GameObject* next = player.h.engine().Find("FinalPanel/Canvas/PbNext");
  ASSERT_TRUE(player.MoveRingTo(*next)) << player.why;
  player.Press(core::Key::Return, "Return");
  player.h.Step(2);
  EXPECT_TRUE(player.h.LogHas("Next"));
  EXPECT_EQ(tessera::SelectionStatics::SelLevelA, 1);

  std::istringstream lines(player.script);
  for (std::string line; std::getline(lines, line);)
    ASSERT_TRUE(line.starts_with("key ") || line.starts_with("wait ")) << line;
  EXPECT_THAT(player.script, ::testing::HasSubstr("key Right"));
  EXPECT_THAT(player.script, ::testing::HasSubstr("key Return"));

  const testing_support::Outcome run = testing_support::RunProgram(
      TESSERA_BINARY, "--headless --seed 1 --size 1280x720 --mode classic --level 0 --exit-after-finish --prefs " +
                          store.string() + " --log " + log.string() + " --script " +
                          Script("keyboard.txt", player.script + "wait 120\n").string());
  EXPECT_EQ(run.status, 0) << run.output << Log();
  EXPECT_EQ(testing_support::StoredInt(store, "RecordCountA_0"), 1.0) << "the binary finished the level";
}

// H and R are the hint and reshuffle buttons: the same handler, the same refusals.
TEST(KeyboardPlayKeys, HAndRAskForAHintAndAReshuffle) {
  const struct {
    core::Key key;
    const char* logged;
  } keys[] = {{core::Key::H, "GUI OnButtonHint"}, {core::Key::R, "GUI OnButtonReshuffle"}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.logged);
    testing_support::Headless h;
    shell::RegisterAllScenes(h.engine());
    tessera::SelectionStatics::SelLevelA = 0;
    h.engine().StartFirstScene(tessera::scenes::kClassicGame);
    h.Key(k.key);
    h.Step();
    EXPECT_EQ(h.LogCount(k.logged), 0) << "refused, as the button is, before the screen's lock ends";
    auto* screen = h.engine().Find("PlayScript")->GetComponent<PlayScript>();
    auto* board = h.engine().Find("Scripts")->GetComponent<MakeCube>();
    ASSERT_TRUE(h.StepUntil([&] { return screen->RunStep == 1007 && tessera::BoardAtRest(*board); }, 600));
    const int hints = PlayScript::HintCount, reshuffles = PlayScript::ReshuffleCount;
    h.Key(k.key);
    h.Step();
    EXPECT_EQ(h.LogCount(k.logged), 1);
    EXPECT_EQ(PlayScript::HintCount, hints - (k.key == core::Key::H ? 1 : 0));
    EXPECT_EQ(PlayScript::ReshuffleCount, reshuffles - (k.key == core::Key::R ? 1 : 0));
  }
}

}  // namespace
