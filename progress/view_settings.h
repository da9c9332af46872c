#pragma once
// How the board is drawn, as the player set it. Blocked tiles are dimmed a
// little unless the player switched that off, in the menu or with a key; the
// store keeps only the switching off, so a fresh store dims.

#include <string_view>

namespace core {
class PrefStore;
}

namespace tessera {

inline constexpr std::string_view kDimBlockedOffKey = "DimBlockedOff";

// True unless the stored value is 1 (switched off).
bool ReadDimBlocked(core::PrefStore& prefs);
void WriteDimBlocked(core::PrefStore& prefs, bool dim);

}  // namespace tessera
