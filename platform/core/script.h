#pragma once
// Scripted input: a text file of steps played into the engine frame by frame.
// Format (one step a line, '#' starts a comment; pixels with origin bottom left):
//   wait N            wait N frames        wait Ts         wait T seconds
//   tap X Y           one finger down and up at a point
//   down F X Y        finger F goes down   move F X Y      finger F moves
//   up F              finger F lifts
//   drag X1 Y1 X2 Y2 N        one finger from point 1 to point 2 over N frames
//   pan X1 Y1 X2 Y2 N         two fingers 80 px apart moving together
//   pinch X Y D1 D2 N         two fingers about (X, Y), their distance going from D1 to D2
//   key NAME                  PageUp, PageDown, Escape, Return, Space, F11, D, Left, Right,
//                             Up, Down, Tab, P, M, H, R, Z, Y, Other (any other key);
//                             modifiers before it: key Ctrl+Z, key Ctrl+Shift+Z
//   click PATH                clicks the UI button at that object path
//   rect PATH                 logs "rect PATH X Y W H in SW SH": the widget's place and the
//                             screen's size, pixels with origin bottom left
//   screenshot FILE           a PNG of the window (where a window exists)
//   log TEXT                  writes TEXT to the engine log
//   quit                      ends the run

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace core {

class Engine;

struct ScriptStep {
  enum class Kind { WaitFrames, WaitSeconds, Down, Move, Up, Key, Click, Press, Expect, Rect, WaitFor, Screenshot, Log, Quit };
  Kind kind = Kind::WaitFrames;
  int finger = 0;
  unsigned mods = 0;  // modifier keys of a key step
  vec2 point{0.0f};
  float amount = 0;  // frames or seconds to wait
  std::string text;  // key name, object path, file, log text
  int line = 0;      // source line, for messages
};

struct ScriptParseResult {
  std::vector<ScriptStep> steps;
  std::string error;  // "FILE:LINE: what is wrong"; empty when the script is good
  bool ok() const { return error.empty(); }
};

// Gestures (tap, drag, pan, pinch) expand into finger steps with one-frame waits.
ScriptParseResult ParseScript(const std::string& text, const std::string& fileName);
ScriptParseResult LoadScript(const std::filesystem::path& path);

// Plays steps into the engine: call BeforeFrame before every engine frame.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}
  // Feeds this frame's events; returns false once the script has ended.
  bool BeforeFrame(Engine& engine);
  bool finished() const { return next_ >= steps_.size() && waitFrames_ <= 0 && waitSeconds_ <= 0 && waitFor_.empty(); }
  // Problems met while playing (a click on a missing path, a failed screenshot).
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  // The screen rectangle of the shown widget at `path`, or a problem reported.
  std::optional<vec4> ShownWidgetRect(Engine& engine, const std::string& path, const std::string& where);

  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  int waitFrames_ = 0;
  float waitSeconds_ = 0;
  std::string waitFor_;  // path of an object to be shown, while waiting for one
  int waitForLine_ = 0;
  std::vector<std::string> problems_;
};

}  // namespace core
