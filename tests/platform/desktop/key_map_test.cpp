#include "platform/desktop/key_map.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace desktop {
namespace {

using core::Key;

struct Case {
  unsigned long keysym;
  unsigned held;
  std::optional<GameKey> want;
};

TEST(MapKey, KeysAndTheirModifiers) {
  const Case cases[] = {
      // Keys that keep Ctrl and Shift.
      {XK_Page_Up, kHeldCtrl, GameKey{Key::PageUp, core::kCtrl}},
      {XK_Page_Down, 0, GameKey{Key::PageDown}},
      {XK_Escape, kHeldShift, GameKey{Key::Escape, core::kShift}},
      {XK_Return, 0, GameKey{Key::Return}},
      {XK_space, 0, GameKey{Key::Space}},
      {XK_F11, 0, GameKey{Key::F11}},
      {XK_D, kHeldShift, GameKey{Key::D, core::kShift}},
      // Keys that drop them.
      {XK_KP_Enter, kHeldCtrl, GameKey{Key::Return}},
      {XK_Left, kHeldShift, GameKey{Key::Left}},
      {XK_Down, 0, GameKey{Key::Down}},
      {XK_ISO_Left_Tab, kHeldShift, GameKey{Key::Tab}},  // what Shift makes of Tab
      // P, M, H: plain, in either case; with Ctrl, Alt or Super someone else's.
      {XK_p, 0, GameKey{Key::P}},
      {XK_M, kHeldShift, GameKey{Key::M}},
      {XK_h, 0, GameKey{Key::H}},
      {XK_p, kHeldCtrl, GameKey{Key::Other}},
      {XK_h, kHeldAlt, GameKey{Key::Other}},
      {XK_m, kHeldSuper, GameKey{Key::Other}},
      // Z, Y, R: chords with Ctrl and Shift; with Alt or Super someone else's.
      {XK_z, kHeldCtrl, GameKey{Key::Z, core::kCtrl}},
      {XK_Z, kHeldCtrl | kHeldShift, GameKey{Key::Z, core::kCtrl | core::kShift}},
      {XK_y, kHeldCtrl, GameKey{Key::Y, core::kCtrl}},
      {XK_r, 0, GameKey{Key::R}},
      {XK_r, kHeldCtrl | kHeldAlt, GameKey{Key::Other}},
      // Anything else is "any key"; another layout's letter is not a Latin one.
      {XK_a, 0, GameKey{Key::Other}},
      {XK_Cyrillic_ya, 0, GameKey{Key::Other}},
      {XK_F1, 0, GameKey{Key::Other}},
      // Modifiers alone are no press.
      {XK_Shift_L, kHeldShift, std::nullopt},
      {XK_Control_R, kHeldCtrl, std::nullopt},
      {XK_Caps_Lock, 0, std::nullopt},
      {XK_Super_L, 0, std::nullopt},
      {XK_ISO_Level3_Shift, 0, std::nullopt},
      {XK_Num_Lock, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<GameKey> got = MapKey(c.keysym, c.held);
    EXPECT_EQ(got.has_value(), c.want.has_value()) << "keysym 0x" << std::hex << c.keysym;
    if (got && c.want) {
      EXPECT_EQ(got->key, c.want->key) << "keysym 0x" << std::hex << c.keysym;
      EXPECT_EQ(got->mods, c.want->mods) << "keysym 0x" << std::hex << c.keysym;
    }
  }
}

}  // namespace
}  // namespace desktop
