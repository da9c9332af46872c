/*
 * Collects raw finger, key and window events in a queue and, once a frame in BeginFrame, applies
 * them to the state that the queries read until the next call. Fingers live on from frame to
 * frame, while key presses, pointer events and the window flag last for one. A claim on a finger
 * hides it from the touch list at once and holds for the rest of that press.
 */
#include "platform/core/input.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace core {

namespace {
// In the order of the Key enum, because KeyFromName casts the index it finds straight to a Key. A
// key added to the enum needs its name at the same place here.
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> kKeyNames = {
    "PageUp", "PageDown", "Escape", "Return", "Space", "F11", "D",     "Left", "Right",
    "Up",     "Down",     "Tab",    "P",      "M",     "H",   "R",     "Z",    "Y",
    "Other"};
}

Key KeyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return Key::Count;
}

bool KeyChordFromName(std::string_view name, Key& key, unsigned& mods) {
  mods = kNoMods;
  for (;;) {
    const auto plus = name.find('+');
    if (plus == std::string_view::npos) break;
    const std::string_view part = name.substr(0, plus);
    const unsigned mod = part == "Ctrl" ? kCtrl : part == "Shift" ? kShift : kNoMods;
    // An unknown or repeated modifier fails the whole name. "Ctrl+Shift+Z" gathers 1, then 1 | 2 =
    // 3, and leaves "Z" as the key, while "Ctrl+Ctrl+Z" stops here.
    if (mod == kNoMods || (mods & mod) != 0) return false;
    mods |= mod;
    name.remove_prefix(plus + 1);
  }
  key = KeyFromName(name);
  return key != Key::Count;
}

std::string KeyNames() {
  std::string names;
  for (const std::string_view name : kKeyNames) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names;
}

void Input::FingerDown(int fingerId, vec2 pixel) { queue_.push_back({Raw::Down, fingerId, pixel, Key::Count, kNoMods}); }
void Input::FingerMove(int fingerId, vec2 pixel) { queue_.push_back({Raw::Move, fingerId, pixel, Key::Count, kNoMods}); }
void Input::FingerUp(int fingerId) { queue_.push_back({Raw::Up, fingerId, {}, Key::Count, kNoMods}); }
void Input::KeyDown(Key key, unsigned mods) {
  // Key::Count would index past the end of chords_, so it is dropped. The mask keeps the modifier
  // set between 0 and 3, which bounds the shift made in BeginFrame.
  if (key != Key::Count) queue_.push_back({Raw::KeyPress, 0, {}, key, mods & kModSets});
}
void Input::WindowLeft() { queue_.push_back({Raw::LeftWindow, 0, {}, Key::Count, kNoMods}); }

bool Input::AnyKeyDown() const {
  return std::any_of(std::begin(chords_), std::end(chords_), [](unsigned chords) { return chords != 0; });
}

void Input::ClaimForUi(int fingerId) {
  for (auto& f : fingers_)
    if (f.touch.fingerId == fingerId) f.claimedByUi = true;
  std::erase_if(touches_, [fingerId](const Touch& t) { return t.fingerId == fingerId; });
}

bool Input::Claimed(int fingerId) const {
  return std::any_of(fingers_.begin(), fingers_.end(),
                     [fingerId](const Finger& f) { return f.touch.fingerId == fingerId && f.claimedByUi; });
}

bool Input::anyFingerDown() const {
  return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) {
    return f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled;
  });
}

bool Input::idle() const {
  return queue_.empty() && fingers_.empty() && !AnyKeyDown();
}

void Input::BeginFrame() {
  // A touch that ended is listed for exactly one frame.
  std::erase_if(fingers_, [](const Finger& f) {
    return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
  });
  for (auto& f : fingers_) {
    f.touch.phase = TouchPhase::Stationary;
    f.touch.deltaPosition = vec2(0.0f);
  }
  std::fill(std::begin(chords_), std::end(chords_), 0u);
  windowLeft_ = false;
  pointerEvents_.clear();

  std::vector<Raw> deferred;
  for (const Raw& raw : queue_) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.touch.fingerId == raw.fingerId; });
    switch (raw.kind) {
      case Raw::Down:
        if (it != fingers_.end() && it->touch.phase != TouchPhase::Ended) break;  // already down
        // A finger lifted and pressed again within one frame starts afresh as Began and unclaimed.
        // Its release then shows only in pointerEvents_, not in the touch list.
        if (it != fingers_.end()) fingers_.erase(it);
        fingers_.push_back({Touch{raw.fingerId, raw.pixel, vec2(0.0f), TouchPhase::Began}, false, false});
        pointerEvents_.push_back({raw.fingerId, raw.pixel, true});
        break;
      case Raw::Move:
        if (it == fingers_.end() || it->touch.phase == TouchPhase::Ended) break;
        // Adds up over several moves in one frame: from x 10 to 14 and then 20 gives 4 + 6 = 10.
        it->touch.deltaPosition += raw.pixel - it->touch.position;
        it->touch.position = raw.pixel;
        // A touch that moves in its first frame still reads as Began, or the press itself would go
        // unseen.
        if (it->touch.phase != TouchPhase::Began) it->touch.phase = TouchPhase::Moved;
        break;
      case Raw::Up:
        if (it == fingers_.end() || it->touch.phase == TouchPhase::Ended) break;
        if (it->touch.phase == TouchPhase::Began) {
          // A press and release within one frame: show the press first.
          deferred.push_back(raw);
          break;
        }
        it->touch.phase = TouchPhase::Ended;
        pointerEvents_.push_back({raw.fingerId, it->touch.position, false});
        break;
      case Raw::KeyPress:
        // One bit for each modifier set, so Z and Ctrl+Z in the same frame are both kept: bits 0
        // and 1, making 3.
        chords_[static_cast<int>(raw.key)] |= 1u << raw.mods;
        break;
      case Raw::LeftWindow:
        windowLeft_ = true;
        break;
    }
  }
  // Releases held back come first in the next frame, ahead of newer events. By then the finger has
  // turned Stationary, so the release goes through.
  queue_ = std::move(deferred);

  touches_.clear();
  for (const auto& f : fingers_)
    if (!f.claimedByUi) touches_.push_back(f.touch);
}

bool Input::PrimaryButtonDown() const {
  for (const PointerEvent& event : pointerEvents_)
    if (event.down) return true;
  return false;
}

}  // namespace core
