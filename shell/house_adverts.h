#pragma once
// Tessera's own adverts for the local advertising backend: banners and cards
// about the other mode, the themes and a tip.

#include "platform/core/adverts.h"

namespace shell {

core::LocalAdOptions HouseAdverts(bool enabled);

}  // namespace shell
