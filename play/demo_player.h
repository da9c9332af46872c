#pragma once
// Plays the game by itself through real taps: it looks for two free tiles with
// the same face, projects them through the main camera and presses the screen
// there, so the touch handling, its ray cast and the board decide what happens.
// On the final panel it taps the next-level button. It reads the board, never
// writes it, and survives scene loads so that it goes on level after level.

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace core {
class Camera;
class Engine;
class GameObject;
}  // namespace core

namespace tessera {

class MakeCube;

// Screen point at which a tap on `tile` through `camera` hits that tile first;
// nothing when every tried point is covered by another collider or off screen.
std::optional<core::vec2> TapPointFor(const core::Engine& engine, const core::Camera& camera,
                                      const core::GameObject& tile);

// No pick lock, deal, tile motion or free scan is under way: a tap now counts.
bool BoardAtRest(const MakeCube& board);

// A tile a pick would take now (as a second pick when `selc` is 1), with its cell.
struct PickableTile {
  core::GameObject* object;
  int x, y, z;
};
// In the board's scan order: layer, row, column.
std::vector<PickableTile> PickableTiles(const MakeCube& board, int selc);

// Where the demo would tap next to take a pair: the selected tile's twin, else
// the first tile of a free pair, else the free end of a row holding two of a
// face; nothing when no such tile is in reach from this view.
std::optional<core::vec2> PairTapPoint(const core::Engine& engine, const MakeCube& board, const core::Camera& camera);

class DemoPlayer : public core::Component {
 public:
  // Frames between the end of one tap and the next press.
  int pauseFrames = 6;
  // Seconds the final panel stays before the next level is tapped.
  float nextLevelDelay = 1.0f;

  void OnFrame() override;

  int tapsMade() const { return taps_; }

 private:
  // Returns false when no pair is in reach from this view.
  bool PlayTiles(MakeCube& board, const core::Camera& camera);
  void Press(core::vec2 point);
  // Holds a finger beside the board and drags it, turning the camera to bring
  // hidden tiles into view; the direction cycles right, back, left, back.
  void StartTurn();
  void ContinueTurn();

  static constexpr int kFinger = 0;
  bool fingerDown_ = false;
  int wait_ = 0;
  float finishedFor_ = 0;
  int taps_ = 0;
  int turnFrames_ = 0;
  int turns_ = 0;
  core::vec2 turnPoint_{0.0f};
};

// Adds the demo player on an object of its own that outlives scene loads.
DemoPlayer& StartDemoPlayer(core::Engine& engine);

}  // namespace tessera
