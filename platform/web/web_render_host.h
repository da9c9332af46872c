#pragma once
// The renderer's platform services in the browser: pictures and glyphs from
// the data package (render::BakedAssetHost), log lines to the console.

#include <string>

#include "platform/render/baked_asset_host.h"

namespace web {

class WebRenderHost : public render::BakedAssetHost {
 public:
  explicit WebRenderHost(std::string assetRoot) : BakedAssetHost(std::move(assetRoot)) {}

  void Log(const std::string& line) override;
};

}  // namespace web
