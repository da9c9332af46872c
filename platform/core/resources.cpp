/*
 * Keeps each resource under its path and hands out pointers and references into the store.
 * Registering a path again overwrites the stored value in place, so a pointer taken earlier then
 * shows the new content. The three Find lookups report a miss through Missing, which writes it to
 * the log.
 */
#include "platform/core/resources.h"

#include "platform/core/log.h"

namespace core {

void Resources::AddTemplate(std::string path, TemplateBuilder builder) { templates_[std::move(path)] = std::move(builder); }

const Material& Resources::AddMaterial(Material material) {
  // The key is copied from the path here, before the moves below may empty it.
  auto& slot = materials_[material.path];
  if (slot) *slot = std::move(material);
  else slot = std::make_unique<Material>(std::move(material));
  return *slot;
}

const Sprite& Resources::AddSprite(Sprite sprite) {
  auto& slot = sprites_[sprite.path];
  if (slot) *slot = std::move(sprite);
  else slot = std::make_unique<Sprite>(std::move(sprite));
  return *slot;
}

void Resources::Missing(std::string_view kind, std::string_view path) const {
  log_.Write("Resource not found: " + std::string(kind) + " \"" + std::string(path) + "\"");
}

// The pointer leads into the map's own node, which later insertions do not move.
const TemplateBuilder* Resources::FindTemplate(std::string_view path) const {
  auto it = templates_.find(path);
  if (it != templates_.end()) return &it->second;
  Missing("template", path);
  return nullptr;
}

const Material* Resources::FindMaterial(std::string_view path) const {
  auto it = materials_.find(path);
  if (it != materials_.end()) return it->second.get();
  Missing("material", path);
  return nullptr;
}

const Sprite* Resources::FindSprite(std::string_view path) const {
  auto it = sprites_.find(path);
  if (it != sprites_.end()) return it->second.get();
  Missing("sprite", path);
  return nullptr;
}

// Unlike FindMaterial, a miss here writes nothing to the log.
bool Resources::HasMaterial(std::string_view path) const { return materials_.find(path) != materials_.end(); }
bool Resources::HasSprite(std::string_view path) const { return sprites_.find(path) != sprites_.end(); }

}  // namespace core
