#include "frontend/frontend_resources.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/rendering.h"
#include "platform/core/resources.h"

namespace tessera {

void RegisterFrontendResources(core::Resources& resources) {
  if (!resources.HasMaterial(kPreviewTileMaterial)) {
    core::Material body;
    body.path = kPreviewTileMaterial;
    body.color = {0.95f, 0.91f, 0.80f, 1.0f};
    resources.AddMaterial(body);
  }
  // One object per block: nine previews of up to 260 blocks each are drawn every frame.
  resources.AddTemplate(kPreviewTileTemplate, [](core::GameObject& root) {
    root.transform().SetLocalScale({kPreviewTileWidth, kPreviewTileHeight, kPreviewTileDepth});
    auto& renderer = root.AddComponent<core::MeshRenderer>();
    renderer.mesh = "block";
    renderer.materials.push_back(root.engine().resources().FindMaterial(kPreviewTileMaterial));
  });
}

}  // namespace tessera
