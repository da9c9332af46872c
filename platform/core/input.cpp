#include "platform/core/input.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace core {

namespace {
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> kKeyNames = {
    "PageUp", "PageDown", "Escape", "Return", "Space", "F11", "D",     "Left", "Right",
    "Up",     "Down",     "Tab",    "P",      "M",     "H",   "R",     "Other"};
}

Key KeyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return Key::Count;
}

std::string KeyNames() {
  std::string names;
  for (const std::string_view name : kKeyNames) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names;
}

void Input::FingerDown(int fingerId, vec2 pixel) { queue_.push_back({Raw::Down, fingerId, pixel, Key::Count}); }
void Input::FingerMove(int fingerId, vec2 pixel) { queue_.push_back({Raw::Move, fingerId, pixel, Key::Count}); }
void Input::FingerUp(int fingerId) { queue_.push_back({Raw::Up, fingerId, {}, Key::Count}); }
void Input::KeyDown(Key key) {
  if (key != Key::Count) queue_.push_back({Raw::KeyPress, 0, {}, key});
}
void Input::WindowLeft() { queue_.push_back({Raw::LeftWindow, 0, {}, Key::Count}); }

bool Input::AnyKeyDown() const { return std::find(std::begin(keysDown_), std::end(keysDown_), true) != std::end(keysDown_); }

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
  return queue_.empty() && fingers_.empty() && std::none_of(std::begin(keysDown_), std::end(keysDown_), [](bool down) { return down; });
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
  std::fill(std::begin(keysDown_), std::end(keysDown_), false);
  windowLeft_ = false;
  pointerEvents_.clear();

  std::vector<Raw> deferred;
  for (const Raw& raw : queue_) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.touch.fingerId == raw.fingerId; });
    switch (raw.kind) {
      case Raw::Down:
        if (it != fingers_.end() && it->touch.phase != TouchPhase::Ended) break;  // already down
        if (it != fingers_.end()) fingers_.erase(it);
        fingers_.push_back({Touch{raw.fingerId, raw.pixel, vec2(0.0f), TouchPhase::Began}, false, false});
        pointerEvents_.push_back({raw.fingerId, raw.pixel, true});
        break;
      case Raw::Move:
        if (it == fingers_.end() || it->touch.phase == TouchPhase::Ended) break;
        it->touch.deltaPosition += raw.pixel - it->touch.position;
        it->touch.position = raw.pixel;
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
        keysDown_[static_cast<int>(raw.key)] = true;
        break;
      case Raw::LeftWindow:
        windowLeft_ = true;
        break;
    }
  }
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
