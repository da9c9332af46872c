/*
 * Defines the shared language name and registers the reset that empties it.
 */
#include "progress/boot_statics.h"

#include "platform/core/statics.h"

namespace tessera {

std::string BootStatics::Langauge;

void BootStatics::ResetStatics() { Langauge.clear(); }

}  // namespace tessera

using tessera::BootStatics;
TESSERA_REGISTER_STATICS(BootStatics)
