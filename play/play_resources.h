#pragma once
// Templates the game screen brings along: the finish burst.

namespace core {
class Resources;
}

namespace tessera {

inline constexpr const char* kFinishBurstTemplate = "Playing/FinalFire";

void RegisterPlayResources(core::Resources& resources);

}  // namespace tessera
