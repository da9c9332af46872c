#pragma once
// A developer trace for driving the real window from outside (scripts/check_mouse):
// it logs where the board's current hint pair can be clicked and how many tiles
// are left, read from the game screen's own state. It only reads.
//   "trace pair X1 Y1 X2 Y2"  pixels of the two tiles, origin top left as window
//                             systems count them; whenever the pair or its points
//                             change while a pick would be taken
//   "trace tiles N"           whenever the count of tiles left changes
//   "trace faces F F ..."     the face codes of a fresh deal, cell by cell (x, then
//                             y, then z), so that two platforms' deals of one seed
//                             can be compared
//   "trace language NAME"     the device language the game was given, once
//   "trace scene NAME"        whenever another scene has loaded
//   "trace button PATH X Y"   the centre of an interactable button on screen (pixels,
//                             top left), whenever it appears or moves

#include <map>
#include <string>

#include "platform/core/component.h"

namespace core {
class Engine;
}

namespace tessera {

class PlayTrace : public core::Component {
 public:
  void OnFrame() override;

 private:
  void TraceTiles();
  void TraceFaces();
  void TracePair();
  void TraceScene();
  void TraceButtons();

  int tiles_ = -1;
  std::string pair_;
  std::string scene_;
  bool languageTraced_ = false;
  std::map<std::string, std::string> buttons_;  // path -> its last line
};

// Adds the trace on an object of its own that outlives scene loads.
PlayTrace& StartPlayTrace(core::Engine& engine);

}  // namespace tessera
