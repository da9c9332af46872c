/*
 * Turns a line-based text script into a flat list of steps and plays that list against a running
 * engine. Parser expands a gesture such as a drag into finger steps with one-frame waits between
 * them, so the player needs no notion of gestures. ScriptPlayer::BeforeFrame then runs steps until
 * one of them has to wait, and picks up after it on a later call. A syntax error rejects the whole
 * script, while a failure during play is logged, added to problems_ and does not stop the steps
 * that follow.
 */
#include "platform/core/script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/number_text.h"
#include "platform/core/ui.h"

namespace core {

namespace {

using Kind = ScriptStep::Kind;

// Splits on any whitespace, so the carriage return of a CRLF line never ends up in a word.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole word must be consumed and the value finite: "12px" fails because parsing stops before
// the end.
bool ParseFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = ParseFloating(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Takes whole decimal integers only: "3.5" stops at the point and "+5" does not start, so both
// fail.
bool ParseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Holds the state of one parse: steps grows line by line, and error is set when Line returns
// false. The helpers return false on failure too, so checks chain with && and the first one to
// fail sets the message.
class Parser {
 public:
  Parser(std::string fileName) : fileName_(std::move(fileName)) {}

  bool Line(const std::string& raw, int number) {
    line_ = number;
    // A '#' starts a comment wherever it stands, even inside a path or a log message. Without one,
    // find gives npos and the whole line is kept.
    std::string text = raw.substr(0, raw.find('#'));
    const auto words = Words(text);
    if (words.empty()) return true;
    const std::string& verb = words[0];
    const std::size_t args = words.size() - 1;
    if (verb == "wait") return Wait(words);
    if (verb == "waitfor") {
      float seconds;
      if (!Count(args, 2, "waitfor PATH SECONDSs")) return false;
      const std::string& w = words[2];
      // The unit is required: "2.5s" gives 2.5, while "2.5" or a lone "s" is refused.
      if (w.size() < 2 || w.back() != 's' || !ParseFloat(w.substr(0, w.size() - 1), seconds) || seconds <= 0 ||
          seconds > 36000)
        return Fail("waitfor time \"" + w + "\" is not 0s to 36000s");
      ScriptStep step;
      step.kind = Kind::WaitFor;
      step.text = words[1];
      step.amount = seconds;
      Push(step);
      return true;
    }
    if (verb == "tap") {
      vec2 p;
      if (!Count(args, 2, "tap X Y") || !Point(words, 1, p)) return false;
      // Press and release fall in different frames, and the last wait gives the release a frame of
      // its own before the next step.
      Finger(Kind::Down, 0, p);
      Frames(1);
      Finger(Kind::Up, 0, p);
      Frames(1);
      return true;
    }
    if (verb == "down" || verb == "move") {
      int finger;
      vec2 p;
      // Count has to come first, since it guards the indexing of words in the checks after it.
      if (!Count(args, 3, verb + " FINGER X Y") || !FingerId(words[1], finger) || !Point(words, 2, p)) return false;
      Finger(verb == "down" ? Kind::Down : Kind::Move, finger, p);
      return true;
    }
    if (verb == "up") {
      int finger;
      if (!Count(args, 1, "up FINGER") || !FingerId(words[1], finger)) return false;
      Finger(Kind::Up, finger, {});
      return true;
    }
    if (verb == "drag" || verb == "pan") return Gesture(words, verb == "pan");
    if (verb == "pinch") return Pinch(words);
    if (verb == "key") {
      if (!Count(args, 1, "key NAME")) return false;
      Key key;
      unsigned mods;
      // Checked now so that a bad name fails with its line number; the player resolves the same
      // text again when the step runs.
      if (!KeyChordFromName(words[1], key, mods))
        return Fail("unknown key \"" + words[1] + "\" (" + KeyNames() + "; Ctrl+ or Shift+ before one)");
      Text(Kind::Key, words[1]);
      steps.back().mods = mods;
      return true;
    }
    if (verb == "press") {
      if (!Count(args, 1, "press PATH")) return false;
      // The point is not known yet: the player looks up the widget and puts finger 0 down, and the
      // steps below lift it one frame later.
      Text(Kind::Press, words[1]);
      Frames(1);
      Finger(Kind::Up, 0, {});
      Frames(1);
      return true;
    }
    if (verb == "click" || verb == "expect" || verb == "rect" || verb == "screenshot") {
      if (!Count(args, 1, verb + (verb == "screenshot" ? " FILE" : " PATH"))) return false;
      Text(verb == "click"    ? Kind::Click
           : verb == "expect" ? Kind::Expect
           : verb == "rect"   ? Kind::Rect
                              : Kind::Screenshot,
           words[1]);
      return true;
    }
    if (verb == "log") {
      // Taken from the raw text, since Words would lose the inner spacing. The verb is the first
      // word, so the first "log" found is the verb itself. "log  a  b " yields "a  b", with blanks
      // trimmed at both ends only.
      const auto start = text.find("log") + 3;
      const auto first = text.find_first_not_of(" \t", start);
      Text(Kind::Log, first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
      return true;
    }
    if (verb == "quit") {
      if (!Count(args, 0, "quit")) return false;
      Text(Kind::Quit, "");
      return true;
    }
    return Fail("unknown step \"" + verb + "\"");
  }

  std::vector<ScriptStep> steps;
  std::string error;

 private:
  // Always returns false, so it can end a condition as "check || Fail(...)".
  bool Fail(const std::string& what) {
    error = fileName_ + ":" + std::to_string(line_) + ": " + what;
    return false;
  }
  bool Count(std::size_t args, std::size_t expected, const std::string& usage) {
    return args == expected || Fail("expected \"" + usage + "\"");
  }
  bool Number(const std::string& word, float& out) {
    return ParseFloat(word, out) || Fail("\"" + word + "\" is not a number");
  }
  bool Point(const std::vector<std::string>& words, std::size_t at, vec2& p) {
    return Number(words[at], p.x) && Number(words[at + 1], p.y);
  }
  bool FingerId(const std::string& word, int& finger) {
    return (ParseInt(word, finger) && finger >= 0 && finger < 10) || Fail("finger \"" + word + "\" is not 0 to 9");
  }
  // At least 1 because the gestures divide by it; the upper limit also fits a float exactly, which
  // is how Frames stores it.
  bool FrameCount(const std::string& word, int& frames) {
    return (ParseInt(word, frames) && frames >= 1 && frames <= 100000) || Fail("frame count \"" + word + "\" is not 1 to 100000");
  }
  // Stamps the current line, so all steps expanded from one gesture report the same script line.
  void Push(ScriptStep step) {
    step.line = line_;
    steps.push_back(std::move(step));
  }
  void Finger(Kind kind, int finger, vec2 p) {
    ScriptStep s;
    s.kind = kind;
    s.finger = finger;
    s.point = p;
    Push(s);
  }
  void Frames(int n) {
    ScriptStep s;
    s.kind = Kind::WaitFrames;
    s.amount = static_cast<float>(n);
    Push(s);
  }
  void Text(Kind kind, std::string text) {
    ScriptStep s;
    s.kind = kind;
    s.text = std::move(text);
    Push(s);
  }

  bool Wait(const std::vector<std::string>& words) {
    if (!Count(words.size() - 1, 1, "wait FRAMES or wait SECONDSs")) return false;
    std::string w = words[1];
    // A trailing 's' selects seconds: "2s" is two seconds, "2" is two frames. A lone "s" falls
    // through and fails as a frame count.
    if (w.size() > 1 && w.back() == 's') {
      float seconds;
      if (!ParseFloat(w.substr(0, w.size() - 1), seconds) || seconds < 0 || seconds > 36000)
        return Fail("wait time \"" + w + "\" is not 0s to 36000s");
      ScriptStep s;
      s.kind = Kind::WaitSeconds;
      s.amount = seconds;
      Push(s);
      return true;
    }
    int frames;
    if (!FrameCount(w, frames)) return false;
    Frames(frames);
    return true;
  }

  // Lasts FRAMES + 2 frames: one after the press, one per move and one after the release. A pan
  // starting at (100, 200) puts the fingers at (60, 200) and (140, 200).
  bool Gesture(const std::vector<std::string>& words, bool twoFingers) {
    const std::string usage = words[0] + " X1 Y1 X2 Y2 FRAMES";
    vec2 a, b;
    int frames;
    if (!Count(words.size() - 1, 5, usage) || !Point(words, 1, a) || !Point(words, 3, b) || !FrameCount(words[5], frames))
      return false;
    // Two fingers side by side, 80 px apart, for a pan.
    const vec2 offset = twoFingers ? vec2(40, 0) : vec2(0);
    const int fingers = twoFingers ? 2 : 1;
    for (int f = 0; f < fingers; ++f) Finger(Kind::Down, f, a + (f == 0 ? -offset : offset));
    Frames(1);
    // Starts at 1 because the press already stands at the start point. From x = 0 to 100 in 4
    // frames the moves go to 25, 50, 75 and 100.
    for (int i = 1; i <= frames; ++i) {
      const vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(frames));
      for (int f = 0; f < fingers; ++f) Finger(Kind::Move, f, p + (f == 0 ? -offset : offset));
      Frames(1);
    }
    for (int f = 0; f < fingers; ++f) Finger(Kind::Up, f, {});
    Frames(1);
    return true;
  }

  // The fingers stay level with the centre, each half the distance away. Going from 100 to 200 in
  // 2 frames around x = 300 gives 250 and 350, then 225 and 375, then 200 and 400.
  bool Pinch(const std::vector<std::string>& words) {
    vec2 c;
    float d1, d2;
    int frames;
    if (!Count(words.size() - 1, 5, "pinch X Y D1 D2 FRAMES") || !Point(words, 1, c) || !Number(words[3], d1) ||
        !Number(words[4], d2) || !FrameCount(words[5], frames))
      return false;
    if (d1 < 0 || d2 < 0) return Fail("pinch distances must not be negative");
    Finger(Kind::Down, 0, c - vec2(d1 / 2, 0));
    Finger(Kind::Down, 1, c + vec2(d1 / 2, 0));
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      const float d = d1 + (d2 - d1) * (static_cast<float>(i) / static_cast<float>(frames));
      Finger(Kind::Move, 0, c - vec2(d / 2, 0));
      Finger(Kind::Move, 1, c + vec2(d / 2, 0));
      Frames(1);
    }
    Finger(Kind::Up, 0, {});
    Finger(Kind::Up, 1, {});
    Frames(1);
    return true;
  }

  std::string fileName_;
  int line_ = 0;
};

}  // namespace

ScriptParseResult ParseScript(const std::string& text, const std::string& fileName) {
  Parser parser(fileName);
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // The first bad line ends the parse, and the steps gathered so far are dropped. Lines count
    // from 1.
    if (!parser.Line(line, ++number)) return {{}, parser.error};
  }
  return {std::move(parser.steps), ""};
}

ScriptParseResult LoadScript(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {{}, path.string() + ": cannot open the script"};
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), path.string());
}

// Gives x, y, width and height. A missing object, one without a UiRect and a hidden one all count
// as the same problem, reported once with the script line.
std::optional<vec4> ScriptPlayer::ShownWidgetRect(Engine& engine, const std::string& path, const std::string& where) {
  GameObject* object = engine.Find(path);
  UiRect* rect = object ? object->GetComponent<UiRect>() : nullptr;
  if (!rect || !object->activeInHierarchy()) {
    problems_.push_back(where + "no shown widget at \"" + path + "\"");
    engine.log().Write(problems_.back());
    return std::nullopt;
  }
  // Placed for the screen as it is now: a scene built at the end of the last
  // frame, or a resize this frame, has no place yet.
  engine.ui().LayoutAll(engine.screenSize());
  return rect->ScreenRect();
}

// Returns true while the script is waiting, and false once the steps run out or a quit step is
// reached.
bool ScriptPlayer::BeforeFrame(Engine& engine) {
  if (waitFrames_ > 0) {
    --waitFrames_;
    return true;
  }
  if (waitSeconds_ > 0) {
    // A frame without elapsed time counts as 1/60 s, so a wait still ends when the clock stands
    // still.
    waitSeconds_ -= engine.deltaTime() > 0 ? engine.deltaTime() : 1.0f / 60.0f;
    // With waitFor_ set, the seconds are a time limit instead of a pause, so the object must still
    // be looked up below.
    if (waitSeconds_ > 0 && waitFor_.empty()) return true;
  }
  if (!waitFor_.empty()) {
    const GameObject* object = engine.Find(waitFor_);
    // Tested before the time limit, so an object that appears in the very frame the time runs out
    // still counts as shown.
    if (object && object->activeInHierarchy()) {
      waitFor_.clear();
      // Leftover time would otherwise act as a plain pause on the next call, as waitFor_ is now
      // empty.
      waitSeconds_ = 0;
    } else if (waitSeconds_ > 0) {
      return true;
    } else {
      problems_.push_back("script line " + std::to_string(waitForLine_) + ": \"" + waitFor_ + "\" was not shown in time");
      engine.log().Write(problems_.back());
      waitFor_.clear();
    }
  }
  // Steps that do not wait all run within the same frame. The index moves on before the step runs,
  // so a return inside the switch resumes at the following step.
  while (next_ < steps_.size()) {
    const ScriptStep& step = steps_[next_++];
    const std::string where = "script line " + std::to_string(step.line) + ": ";
    switch (step.kind) {
      case Kind::WaitFrames:
        // This frame is the first of the wait.
        waitFrames_ = static_cast<int>(step.amount) - 1;
        return true;
      case Kind::WaitSeconds:
        // Counting starts with the next call, so even "wait 0s" takes up this frame.
        waitSeconds_ = step.amount;
        return true;
      case Kind::Down: engine.input().FingerDown(step.finger, step.point); break;
      case Kind::Move: engine.input().FingerMove(step.finger, step.point); break;
      case Kind::Up: engine.input().FingerUp(step.finger); break;
      case Kind::Key: {
        Key key;
        unsigned mods;
        if (KeyChordFromName(step.text, key, mods)) engine.input().KeyDown(key, mods);
        break;
      }
      case Kind::Click: {
        GameObject* object = engine.Find(step.text);
        UiButton* button = object ? object->GetComponent<UiButton>() : nullptr;
        if (!button) {
          problems_.push_back(where + "no button at \"" + step.text + "\"");
          engine.log().Write(problems_.back());
        } else if (button->interactable && object->activeInHierarchy()) {
          button->Click();
        }
        break;
      }
      case Kind::Press: {
        // A real finger on the widget's centre, routed like any other press.
        const std::optional<vec4> shown = ShownWidgetRect(engine, step.text, where);
        if (!shown) break;
        const vec4 r = *shown;
        // A widget at (100, 50) sized 200 by 40 is touched at (200, 70).
        engine.input().FingerDown(0, {r.x + r.z / 2, r.y + r.w / 2});
        break;
      }
      case Kind::WaitFor:
        waitFor_ = step.text;
        waitForLine_ = step.line;
        waitSeconds_ = step.amount;
        return true;
      case Kind::Expect: {
        const GameObject* object = engine.Find(step.text);
        // Looks at this moment only; waitfor is the step that gives an object time to appear.
        if (!object || !object->activeInHierarchy()) {
          problems_.push_back(where + "expected \"" + step.text + "\" to be shown");
          engine.log().Write(problems_.back());
        }
        break;
      }
      case Kind::Rect: {
        const std::optional<vec4> shown = ShownWidgetRect(engine, step.text, where);
        if (!shown) break;
        const vec4 r = *shown;
        const vec2 screen = engine.screenSize();
        // Rounds to the nearest whole pixel, halves away from zero.
        auto px = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
        engine.log().Write("rect " + step.text + " " + px(r.x) + " " + px(r.y) + " " + px(r.z) + " " + px(r.w) + " in " +
                           px(screen.x) + " " + px(screen.y));
        break;
      }
      case Kind::Screenshot: {
        std::string error;
        if (!engine.backend().Screenshot(step.text, error)) {
          problems_.push_back(where + "screenshot " + step.text + " not taken: " + error);
          engine.log().Write(problems_.back());
        }
        break;
      }
      case Kind::Log: engine.log().Write(step.text); break;
      case Kind::Quit: engine.RequestQuit(); return false;
    }
  }
  return false;
}

}  // namespace core
