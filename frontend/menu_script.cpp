#include "frontend/menu_script.h"

#include "frontend/records.h"
#include "platform/core/prefs.h"
#include "platform/core/statics.h"

namespace tessera {

int MenuScript::SelLevelA = 0;
int MenuScript::SelLevelB = 0;
int MenuScript::SelPageA = 0;
int MenuScript::SelPageB = 0;
int MenuScript::SelThemes = 0;
int MenuScript::SelStyle = 0;
int MenuScript::RunMaxSubLevelB = 0;

void MenuScript::ResetStatics() {
  SelLevelA = 0;
  SelLevelB = 0;
  SelPageA = 0;
  SelPageB = 0;
  SelThemes = 0;
  SelStyle = 0;
  RunMaxSubLevelB = 0;
}

void MenuScript::ReadSetting(core::PrefStore& prefs) {
  SelStyle = prefs.GetInt(kThemeKey);
  if (SelStyle > 3 || SelStyle < 0) SelStyle = 0;
}

void MenuScript::WriteSetting(core::PrefStore& prefs, bool settingChanged) {
  if (settingChanged) prefs.SetInt(kThemeKey, SelStyle);
}

}  // namespace tessera

using tessera::MenuScript;
TESSERA_REGISTER_STATICS(MenuScript)
