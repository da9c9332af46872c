#include "platform/desktop/key_map.h"

#include <X11/keysym.h>

namespace desktop {

namespace {

bool IsModifier(unsigned long keysym) {
  // Shift, Control, Caps and Shift Lock, Meta, Alt, Super, Hyper; the ISO level
  // and group shifts; Mode_switch and Num_Lock.
  return (keysym >= XK_Shift_L && keysym <= XK_Hyper_R) || (keysym >= XK_ISO_Lock && keysym <= XK_ISO_Last_Group_Lock) ||
         keysym == XK_Mode_switch || keysym == XK_Num_Lock;
}

}  // namespace

std::optional<GameKey> MapKey(unsigned long keysym, unsigned held) {
  if (IsModifier(keysym)) return std::nullopt;
  const unsigned mods = ((held & kHeldCtrl) != 0 ? core::kCtrl : core::kNoMods) | ((held & kHeldShift) != 0 ? core::kShift : core::kNoMods);
  const bool altOrSuper = (held & (kHeldAlt | kHeldSuper)) != 0;
  switch (keysym) {
    case XK_Page_Up: return GameKey{core::Key::PageUp, mods};
    case XK_Page_Down: return GameKey{core::Key::PageDown, mods};
    case XK_Escape: return GameKey{core::Key::Escape, mods};
    case XK_Return: return GameKey{core::Key::Return, mods};
    case XK_space: return GameKey{core::Key::Space, mods};
    case XK_d: case XK_D: return GameKey{core::Key::D, mods};
    case XK_F11: return GameKey{core::Key::F11, mods};
    case XK_KP_Enter: return GameKey{core::Key::Return};
    case XK_Left: return GameKey{core::Key::Left};
    case XK_Right: return GameKey{core::Key::Right};
    case XK_Up: return GameKey{core::Key::Up};
    case XK_Down: return GameKey{core::Key::Down};
    // Shift turns Tab into ISO_Left_Tab on most layouts; it is still Tab.
    case XK_Tab: case XK_ISO_Left_Tab: return GameKey{core::Key::Tab};
    // Letters by what they print, so they follow the keyboard's layout; with
    // Ctrl, Alt or Super held they are someone else's shortcut.
    case XK_p: case XK_P: case XK_m: case XK_M: case XK_h: case XK_H: {
      if ((held & kHeldCtrl) != 0 || altOrSuper) return GameKey{};
      const unsigned long lower = keysym | 0x20;  // Latin-1 letters: lower case sets bit 5
      return GameKey{lower == XK_p ? core::Key::P : lower == XK_m ? core::Key::M : core::Key::H};
    }
    // Z, Y and R keep Ctrl and Shift: undo, redo and restart are chords, and a
    // plain R asks for a reshuffle. With Alt or Super they are someone else's.
    case XK_z: case XK_Z: case XK_y: case XK_Y: case XK_r: case XK_R: {
      if (altOrSuper) return GameKey{};
      const unsigned long lower = keysym | 0x20;
      return GameKey{lower == XK_z ? core::Key::Z : lower == XK_y ? core::Key::Y : core::Key::R, mods};
    }
    default:
      return GameKey{};  // any other key is "any key"
  }
}

}  // namespace desktop
