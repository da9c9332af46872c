#pragma once
// The resource store: object templates, materials and sprites by path.
// A missing path is logged naming it, and the lookup returns null.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/math.h"
#include "platform/core/message.h"

namespace core {

class GameObject;
class Log;

struct Material {
  std::string path;
  vec4 color{1.0f};
  std::string texture;  // image file relative to the asset folder; empty: colour only
  bool transparent = false;
  bool unlit = false;
};

struct Sprite {
  std::string path;
  std::string texture;  // image file relative to the asset folder; empty: plain colour
  vec4 color{1.0f};
  vec4 border{0.0f};    // 9-slice border in texture pixels: left, bottom, right, top
  vec2 size{0.0f};      // natural size in pixels
};

// Fills a freshly created object (the template's root) with its components and children.
using TemplateBuilder = std::function<void(GameObject& root)>;

class Resources {
 public:
  explicit Resources(Log& log) : log_(log) {}

  void AddTemplate(std::string path, TemplateBuilder builder);
  const Material& AddMaterial(Material material);
  const Sprite& AddSprite(Sprite sprite);

  const TemplateBuilder* FindTemplate(std::string_view path) const;
  const Material* FindMaterial(std::string_view path) const;
  const Sprite* FindSprite(std::string_view path) const;

  bool HasMaterial(std::string_view path) const;
  bool HasSprite(std::string_view path) const;
  std::size_t materialCount() const { return materials_.size(); }
  // Folder holding the baked images ("" in headless runs).
  std::string assetRoot;

 private:
  void Missing(std::string_view kind, std::string_view path) const;

  Log& log_;
  std::unordered_map<std::string, TemplateBuilder, StringHash, std::equal_to<>> templates_;
  // Boxed so references stay valid as the maps grow.
  std::unordered_map<std::string, std::unique_ptr<Material>, StringHash, std::equal_to<>> materials_;
  std::unordered_map<std::string, std::unique_ptr<Sprite>, StringHash, std::equal_to<>> sprites_;
};

}  // namespace core
