/*
 * Holds the selections as statics, so they outlive the screen that set them, and moves the theme
 * between its static and the preference store.
 */
#include "progress/selection_statics.h"

#include "progress/records.h"
#include "platform/core/prefs.h"
#include "platform/core/statics.h"

namespace tessera {

int SelectionStatics::SelLevelA = 0;
int SelectionStatics::SelLevelB = 0;
int SelectionStatics::SelPageA = 0;
int SelectionStatics::SelPageB = 0;
int SelectionStatics::SelThemes = 0;
int SelectionStatics::SelStyle = 0;
int SelectionStatics::RunMaxSubLevelB = 0;
bool SelectionStatics::ContinueSavedGame = false;

// Repeats the starting values above; a new static needs a line in both places.
void SelectionStatics::ResetStatics() {
  SelLevelA = 0;
  SelLevelB = 0;
  SelPageA = 0;
  SelPageB = 0;
  SelThemes = 0;
  SelStyle = 0;
  RunMaxSubLevelB = 0;
  ContinueSavedGame = false;
}

void SelectionStatics::ReadSetting(core::PrefStore& prefs) {
  SelStyle = prefs.GetInt(kThemeKey);
  // Corrects only the static: a stored 7 gives theme 0 here.
  if (SelStyle > 3 || SelStyle < 0) SelStyle = 0;
}

void SelectionStatics::WriteSetting(core::PrefStore& prefs, bool settingChanged) {
  if (settingChanged) prefs.SetInt(kThemeKey, SelStyle);
}

}  // namespace tessera

using tessera::SelectionStatics;
TESSERA_REGISTER_STATICS(SelectionStatics)
