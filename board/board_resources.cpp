/*
 * Registers what the board needs to build its objects: materials first, then templates, each a
 * function that fills in an empty root object. The builders look materials up by path in the
 * root's own engine, so the paths here tie the two halves together. Body and marker materials
 * already in the store are kept, which is how art registered earlier takes the place of the plain
 * colours.
 */
#include "board/board_resources.h"

#include "board/theme_materials.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/particles.h"
#include "platform/core/physics.h"
#include "platform/core/rendering.h"
#include "platform/core/resources.h"

namespace tessera {

namespace {
constexpr const char* kBodyMaterial = "Tiles/Body";
constexpr const char* kSelectMaterial = "Markers/Select";
constexpr const char* kHintMaterial = "Markers/Hint";
// RegisterArt adds no material under this path, so after it the plain red one below is still used.
constexpr const char* kNoMatchMaterial = "Markers/NoMatch";

// An existing material wins. One flag sets both looks: markers are see-through and unlit, the body
// opaque and lit.
void AddStandIn(core::Resources& resources, const char* path, core::vec4 color, bool transparent) {
  if (resources.HasMaterial(path)) return;
  core::Material material;
  material.path = path;
  material.color = color;
  material.transparent = transparent;
  material.unlit = transparent;
  resources.AddMaterial(material);
}

// The renderer is given a pointer to the material, not a copy made here. It becomes the first
// material, the one a face change replaces.
core::MeshRenderer& AddRenderer(core::GameObject& object, const char* mesh, const core::Material* material) {
  auto& renderer = object.AddComponent<core::MeshRenderer>();
  renderer.mesh = mesh;
  renderer.materials.push_back(material);
  return renderer;
}

// The child names matter: "MFace" begins with 'M' and gets painted with the face, while "body"
// must not begin with 'M' or it would be painted too.
void BuildTile(core::GameObject& root) {
  core::Engine& engine = root.engine();
  core::Resources& resources = engine.resources();
  auto& collider = root.AddComponent<core::BoxCollider>();
  collider.size = {kTileWidth, kTileHeight, kTileDepth};

  AddRenderer(engine.CreateObject("body", &root), "tile", resources.FindMaterial(kBodyMaterial));
  // The board paints the face when it creates the tile.
  AddRenderer(engine.CreateObject("MFace", &root), "tile_face",
              resources.FindMaterial(themes::FaceMaterialPath(0, 1)));
}

void BuildMarker(core::GameObject& root, const char* material) {
  AddRenderer(root, "marker", root.engine().resources().FindMaterial(material));
}

// With no gravity, a ring at its start speed covers between 0.4 * 0.45 = 0.18 and 0.9 * 0.45 =
// 0.405 units in its lifetime, while its alpha runs down to 0.
void BuildShockwave(core::GameObject& root) {
  auto& burst = root.AddComponent<core::ParticleSystem>();
  burst.texture = "Effects/ring.png";
  burst.startLifetime = 0.45f;
  burst.duration = 0.1f;
  burst.burstCount = 14;
  burst.startSpeedMin = 0.4f;
  burst.startSpeedMax = 0.9f;
  burst.startSize = 0.08f;
  burst.endSize = 0.24f;  // the rings widen as they fade
  burst.startColor = {1.0f, 0.92f, 0.6f, 1.0f};
  burst.endColor = {1.0f, 0.8f, 0.3f, 0.0f};
  burst.gravity = {0.0f, 0.0f, 0.0f};
}
}  // namespace

void RegisterBoardResources(core::Resources& resources) {
  AddStandIn(resources, kBodyMaterial, {0.96f, 0.93f, 0.84f, 1.0f}, false);
  AddStandIn(resources, kSelectMaterial, {1.0f, 0.82f, 0.2f, 0.8f}, true);
  AddStandIn(resources, kHintMaterial, {0.3f, 0.9f, 0.4f, 0.8f}, true);
  AddStandIn(resources, kNoMatchMaterial, {0.95f, 0.2f, 0.2f, 0.85f}, true);

  for (const std::string& path : themes::AllFaceMaterialPaths()) {
    core::Material face;
    face.path = path;
    face.texture = themes::FaceTextureFile(path);
    resources.AddMaterial(face);
  }

  resources.AddTemplate("GemBox/GM_Base", &BuildTile);
  // The three markers share one mesh and one builder; each lambda only fixes the material.
  resources.AddTemplate("MjboxMask", [](core::GameObject& root) { BuildMarker(root, kSelectMaterial); });
  resources.AddTemplate("MjboxHint", [](core::GameObject& root) { BuildMarker(root, kHintMaterial); });
  resources.AddTemplate(kNoMatchTemplate, [](core::GameObject& root) { BuildMarker(root, kNoMatchMaterial); });
  resources.AddTemplate("Playing/MyShockwave", &BuildShockwave);
}

}  // namespace tessera
