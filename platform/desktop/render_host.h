#pragma once
// The renderer's platform services on the desktop: pictures and glyphs from
// the asset folder (render::BakedAssetHost), log lines on standard error, and
// freed heap handed back to the system after a scene load.

#include <string>

#include "platform/render/baked_asset_host.h"

namespace desktop {

// One line on standard error, printf-style.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

class DesktopRenderHost : public render::BakedAssetHost {
 public:
  explicit DesktopRenderHost(std::string assetRoot) : BakedAssetHost(std::move(assetRoot)) {}

  void Log(const std::string& line) override;
  void ReturnFreedMemory() override;
};

}  // namespace desktop
