// The advert scheduler of the boot object: the boot calls and the per-frame
// step that serves the screens' requests. Empty stand-ins for now; the boot
// object already calls them where the scheduler runs.

#include "shell/start_script.h"

namespace tessera {

void StartScript::StartAdverts() {}

void StartScript::UpdateAdverts() {}

}  // namespace tessera
