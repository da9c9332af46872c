#pragma once
// Which game key a key press on the desktop is: X's keysym of the press (as the
// keyboard's layout and Shift make it) and the modifiers held with it.

#include <optional>

#include "platform/core/input.h"

namespace desktop {

// Modifiers held with a press, as the window reports them.
enum HeldMods : unsigned { kHeldCtrl = 1u << 0, kHeldShift = 1u << 1, kHeldAlt = 1u << 2, kHeldSuper = 1u << 3 };

struct GameKey {
  core::Key key = core::Key::Other;
  unsigned mods = core::kNoMods;  // core::KeyMods
  bool operator==(const GameKey&) const = default;
};

// None for a modifier pressed alone, which is no key press of the game's.
std::optional<GameKey> MapKey(unsigned long keysym, unsigned held);

}  // namespace desktop
