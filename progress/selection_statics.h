#pragma once
// The choices one screen hands to the next (mode, level, page, theme) and the
// theme setting. The menu screen derives from this struct, so
// MenuScript::SelStyle and SelectionStatics::SelStyle name the same static
// while the board and the game screen read it without including a screen.

namespace core {
class PrefStore;
}

namespace tessera {

struct SelectionStatics {
  static int SelLevelA;  // classic level index
  static int SelLevelB;  // challenge level index
  static int SelPageA;
  static int SelPageB;
  static int SelThemes;  // 0 classic, 1 challenge
  static int SelStyle;   // face theme 0..3
  static int RunMaxSubLevelB;  // mirror of the stored challenge unlock progress
  // The game scene about to open continues the saved game instead of a new deal
  // (Continue in the menu, --continue, a restart); it takes the request when it starts.
  static bool ContinueSavedGame;
  static constexpr int DefMaxLevelA = 250;
  static constexpr int DefMaxLevelB = 300;

  static void ResetStatics();

  // Loads the stored theme; a value outside 0..3 selects theme 0 but stays stored.
  static void ReadSetting(core::PrefStore& prefs);
  // Stores the theme, only when the player changed it during this menu visit.
  static void WriteSetting(core::PrefStore& prefs, bool settingChanged);
};

}  // namespace tessera
