/*
 * Plays board levels without a window and reports which ones finish. RunBoardAutoplay has the
 * request parsed into a range and runs AutoplayLevel on each index in turn. That builds a fresh
 * engine and board, then loops: Player reads the board and names a tile, the name goes to the
 * board as a message, and the engine steps one frame. The board keeps much of its state in
 * statics, so levels must run one after another, with the statics reset between them.
 */
#include "board/autoplay.h"

#include <charconv>
#include <ostream>
#include <vector>

#include "board/board_resources.h"
#include "board/levels/level_catalogue.h"
#include "board/make_cube.h"
#include "board/tile_name.h"
#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/statics.h"

namespace tessera {

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;
// A level counts as stuck when no pair has left the board for this long; an
// automatic reshuffle comes every two seconds or so while pairs are missing.
constexpr long kIdleFrames = 60L * 60;
// Caps the whole level at 108000 frames, 30 minutes of game time, even if tiles keep leaving the
// board.
constexpr long kMaxFrames = 60L * 60 * 30;

// The whole text must be one number: an empty text, "12x" or a value too large for int gives
// nothing. A minus sign is read, so callers check the range themselves.
std::optional<int> ReadIndex(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The order matters: first is free by itself, while second may be free only once first is
// selected.
struct Pick {
  TileCell first, second;
};

// Chooses pairs like a player looking at the board: any two free tiles of one
// face, or a free tile and the uncovered row neighbour of its face that the
// neighbour exception lets it take.
class Player {
 public:
  // AutoplayLevel seeds the engine with the plain seed; the xor gives the player a different one,
  // still fixed by the same request.
  Player(const MakeCube& board, std::uint64_t seed) : board_(board), random_(seed ^ 0x9e3779b97f4a7c15ull) {}

  // The name to send this frame, if any.
  std::optional<std::string> NextPick() {
    // Nothing to look at before the deal, and picks are refused during the lock
    // and while dealt tiles are landing.
    if (MakeCube::BusyTime > 0 || MakeCube::RepTime > 0 || board_.TilesLanding()) return std::nullopt;
    // The second name goes out only if the board now holds exactly one selected tile and it is the
    // first of the pair. Otherwise the pair is dropped and a new one is chosen from the current
    // board.
    if (pending_ && MakeCube::SeledCount == 1 && board_.TouchLocX0 == pending_->first.x &&
        board_.TouchLocY0 == pending_->first.y && board_.TouchLocZ0 == pending_->first.z) {
      const TileCell second = pending_->second;
      pending_.reset();
      return NameAt(second);
    }
    pending_.reset();
    const std::vector<Pick> picks = Candidates();
    if (picks.empty()) return std::nullopt;
    pending_ = picks[static_cast<std::size_t>(random_.Range(0, static_cast<int>(picks.size())))];
    return NameAt(pending_->first);
  }

 private:
  // Lists the pairs open right now. The last argument 0 switches the neighbour exception off, so
  // freeTiles holds only tiles that can be picked with nothing selected.
  std::vector<Pick> Candidates() const {
    std::vector<TileCell> freeTiles;
    for (int z = 0; z < MakeCube::DefMaxZ; ++z)
      for (int y = 1; y < MakeCube::DefMaxY; ++y)
        for (int x = 1; x < MakeCube::DefMaxX; ++x)
          if (Occupied(x, y, z) && board_.CheckOneCanbeSelect(x, y, z, 0)) freeTiles.push_back({x, y, z});

    std::vector<Pick> picks;
    for (std::size_t i = 0; i < freeTiles.size(); ++i) {
      const TileCell a = freeTiles[i];
      // Starting at i + 1 lists each pair once: three free tiles of one face give 0-1, 0-2 and
      // 1-2.
      for (std::size_t j = i + 1; j < freeTiles.size(); ++j)
        if (Face(a) == Face(freeTiles[j])) picks.push_back({a, freeTiles[j]});
      // Takes only neighbours that are uncovered but held on both sides; a free one is already
      // paired above. The free tile goes first, because the board accepts the held one only next
      // to its selected twin.
      for (const int nx : {a.x - 1, a.x + 1}) {
        const TileCell n{nx, a.y, a.z};
        if (Occupied(n.x, n.y, n.z) && Face(n) == Face(a) && !board_.CheckSelTwo(n.x, n.y, n.z, 0) &&
            !board_.CheckOneCanbeSelect(n.x, n.y, n.z, 0))
          picks.push_back({a, n});
      }
    }
    return picks;
  }

  bool Occupied(int x, int y, int z) const { return board_.Occupied(x, y, z); }
  int Face(TileCell c) const { return board_.childCubeObjType(c.x, c.y, c.z); }
  std::optional<std::string> NameAt(TileCell c) const {
    const core::GameObject* tile = board_.TileAt(c.x, c.y, c.z);
    if (!tile) return std::nullopt;
    return tile->name();
  }

  const MakeCube& board_;
  core::Random random_;
  // The pair whose first tile has been named; its second waits for a later call.
  std::optional<Pick> pending_;
};
}  // namespace

// "classic" alone means every classic level, and "classic:3-7" means levels 3 to 7, both included.
// On failure the error text is set and no range is returned.
std::optional<AutoplayRange> ParseAutoplayRange(std::string_view request, std::string& error) {
  const auto colon = request.find(':');
  const std::string_view mode = request.substr(0, colon);
  AutoplayRange range;
  if (mode == "classic") range.challenge = false;
  else if (mode == "challenge") range.challenge = true;
  else {
    error = "board autoplay: mode must be \"classic\" or \"challenge\", got \"" + std::string(mode) + "\"";
    return std::nullopt;
  }
  const int levels = range.challenge ? levels::kChallengeLevels : levels::kClassicLevels;
  range.from = 0;
  range.to = levels - 1;
  if (colon == std::string_view::npos) return range;

  const std::string_view bounds = request.substr(colon + 1);
  const auto dash = bounds.find('-');
  const auto from = ReadIndex(bounds.substr(0, dash));
  // Without a dash there is no upper bound, so "classic:5" is refused; a single level is written
  // "classic:5-5".
  const auto to = dash == std::string_view::npos ? std::nullopt : ReadIndex(bounds.substr(dash + 1));
  if (!from || !to) {
    error = "board autoplay: expected a range FROM-TO of level indices after \"" + std::string(mode) + ":\", got \"" +
            std::string(bounds) + "\"";
    return std::nullopt;
  }
  // These three tests together keep both ends inside 0 to levels - 1.
  if (*from < 0 || *to >= levels || *from > *to) {
    error = "board autoplay: " + std::string(mode) + " range " + std::string(bounds) + " must lie within 0-" +
            std::to_string(levels - 1) + ", FROM not above TO";
    return std::nullopt;
  }
  range.from = *from;
  range.to = *to;
  return range;
}

// The statics are reset before the engine and board exist, and the board gets one step to start
// before the level message is sent.
AutoplayOutcome AutoplayLevel(bool challenge, int levelIndex, std::uint64_t seed) {
  core::ResetAllStatics();
  core::NullBackend backend;
  core::Engine engine(backend);
  engine.random().Seed(seed);
  RegisterBoardResources(engine.resources());
  engine.CreateObject("MjMast");
  core::GameObject& scripts = engine.CreateObject("Scripts");
  MakeCube& board = scripts.AddComponent<MakeCube>();
  engine.Step(kFrameTime);  // the board's scene starts
  scripts.SendMessage(challenge ? TESSERA_MESSAGE(MakeCube, Start1) : TESSERA_MESSAGE(MakeCube, Start0), levelIndex);

  Player player(board, seed);
  AutoplayOutcome outcome;
  long idle = 0;
  int tilesLeft = PlayStatics::CardAmount;
  while (outcome.frames < kMaxFrames && idle < kIdleFrames) {
    if (const auto name = player.NextPick()) scripts.SendMessage(TESSERA_MESSAGE(MakeCube, SeledObject), std::string_view(*name));
    engine.Step(kFrameTime);
    ++outcome.frames;
    // Tested after the step, so the finishing frame is counted in the outcome.
    if (MakeCube::FinalFlag) {
      outcome.finished = true;
      break;
    }
    // Any change in the tile count restarts the idle count, which otherwise ends the level after
    // 3600 frames.
    if (PlayStatics::CardAmount != tilesLeft) {
      tilesLeft = PlayStatics::CardAmount;
      idle = 0;
    } else {
      ++idle;
    }
  }
  // The statics outlive this engine, so they are cleared again for whatever runs next.
  core::ResetAllStatics();
  return outcome;
}

// Each level gets the same seed, not one that depends on its place in the range, so a stuck level
// can be run alone with the seed of the full run.
int RunBoardAutoplay(std::string_view request, std::uint64_t seed, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto range = ParseAutoplayRange(request, error);
  if (!range) {
    err << error << "\n";
    return 2;
  }
  const char* mode = range->challenge ? "challenge" : "classic";
  int finished = 0;
  long totalFrames = 0;
  for (int level = range->from; level <= range->to; ++level) {
    const AutoplayOutcome outcome = AutoplayLevel(range->challenge, level, seed);
    out << mode << ' ' << level << (outcome.finished ? " finished " : " stuck ") << outcome.frames << '\n';
    finished += outcome.finished ? 1 : 0;
    totalFrames += outcome.frames;
  }
  // Both ends count: 3-7 is five levels.
  const int played = range->to - range->from + 1;
  err << "board autoplay " << mode << ": " << finished << " of " << played << " levels finished, " << totalFrames
      << " frames\n";
  return finished == played ? 0 : 1;
}

}  // namespace tessera
