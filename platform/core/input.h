#pragma once
// Touches and keys as the game sees them in one frame. Backends, the script
// player and tests feed raw finger and key events between frames; BeginFrame
// turns them into this frame's touch list with phases.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace core {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  vec2 position{0.0f};  // pixels, origin bottom left, y up
  vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

// Keys the game reads. `Other` is any key the game gives no meaning of its own,
// for "press any key".
enum class Key { PageUp, PageDown, Escape, Return, Space, F11, D, Left, Right, Up, Down, Tab, P, M, H, R, Z, Y, Other, Count };

// Modifier keys held with a press, as a set of bits.
enum KeyMods : unsigned { kNoMods = 0, kCtrl = 1u << 0, kShift = 1u << 1 };

// Name used by scripts and logs ("PageUp"); Key::Count when unknown.
Key KeyFromName(std::string_view name);
// A key with its modifiers written before it ("Ctrl+Shift+Z"), each once;
// false when a part is unknown.
bool KeyChordFromName(std::string_view name, Key& key, unsigned& mods);
// Every key name, comma-separated, for messages.
std::string KeyNames();

class Input {
 public:
  // Raw events, applied at the next BeginFrame in the order they came.
  void FingerDown(int fingerId, vec2 pixel);
  void FingerMove(int fingerId, vec2 pixel);
  void FingerUp(int fingerId);
  void KeyDown(Key key, unsigned mods = kNoMods);
  // The player left the window: it lost the keyboard focus or was minimised.
  void WindowLeft();

  // Frame view. Touches that began on the UI are not listed (they belong to it).
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
  const std::vector<Touch>& touches() const { return touches_; }
  // Pressed this frame, whatever modifiers were held.
  bool GetKeyDown(Key key) const { return chords_[static_cast<int>(key)] != 0; }
  // Pressed this frame with exactly these modifiers (Ctrl+Z is not Ctrl+Shift+Z).
  bool GetKeyDown(Key key, unsigned mods) const {
    return mods <= kModSets && (chords_[static_cast<int>(key)] & (1u << mods)) != 0;
  }
  bool AnyKeyDown() const;
  // The window was left during the last frame.
  bool windowLeft() const { return windowLeft_; }

  // Pointer presses that began this frame and ended this frame, before UI filtering,
  // for the engine's UI routing.
  struct PointerEvent {
    int fingerId;
    vec2 position;
    bool down;  // false: released
  };
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
  // The finger's press belongs to the UI (or to an advert over it): it is no
  // longer listed among the touches.
  void ClaimForUi(int fingerId);
  bool Claimed(int fingerId) const;
  // The primary pointer (left mouse button, or any finger) went down this
  // frame, wherever it landed, the UI included.
  bool PrimaryButtonDown() const;

  // Advances one frame: drops touches that ended last frame, applies queued events.
  void BeginFrame();
  bool anyFingerDown() const;
  // No finger down or just lifted, no key pressed this frame and nothing queued:
  // the next frame sees exactly the input of this one.
  bool idle() const;

 private:
  struct Raw {
    enum Kind { Down, Move, Up, KeyPress, LeftWindow } kind;
    int fingerId;
    vec2 pixel;
    Key key;
    unsigned mods;
  };
  struct Finger {
    Touch touch;
    bool claimedByUi = false;
    bool moved = false;
  };
  std::vector<Raw> queue_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  std::vector<PointerEvent> pointerEvents_;
  static constexpr unsigned kModSets = kCtrl | kShift;
  // Per key, bit m is set when it was pressed with the modifier set m this frame.
  unsigned chords_[static_cast<int>(Key::Count)] = {};
  bool windowLeft_ = false;
};

}  // namespace core
