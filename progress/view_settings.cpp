/*
 * Translates between the dimming choice and its inverted stored form: 1 switches off, 0 on.
 */
#include "progress/view_settings.h"

#include "platform/core/prefs.h"

namespace tessera {

bool ReadDimBlocked(core::PrefStore& prefs) { return prefs.GetInt(kDimBlockedOffKey) != 1; }

void WriteDimBlocked(core::PrefStore& prefs, bool dim) { prefs.SetInt(kDimBlockedOffKey, dim ? 0 : 1); }

}  // namespace tessera
