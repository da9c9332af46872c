#pragma once
// The renderer's platform services on the desktop: pictures and glyphs from
// the asset folder (render::BakedAssetHost), log lines through SDL_Log, and
// freed heap handed back to the system after a scene load.

#include <string>

#include "platform/render/baked_asset_host.h"

namespace desktop {

class SdlRenderHost : public render::BakedAssetHost {
 public:
  explicit SdlRenderHost(std::string assetRoot) : BakedAssetHost(std::move(assetRoot)) {}

  void Log(const std::string& line) override;
  void ReturnFreedMemory() override;
};

}  // namespace desktop
