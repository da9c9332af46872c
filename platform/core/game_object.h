#pragma once
// A named scene object: parent, children, active flag, transform, components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/message.h"
#include "platform/core/transform.h"

namespace core {

class Engine;

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Re-parents; with keepWorld the world position, rotation and scale stay as they were.
  void SetParent(GameObject* parent, bool keepWorld = true);
  // Direct or nested child by path relative to this object ("Canvas/LevelText").
  GameObject* FindChild(std::string_view path) const;
  // Path from the root, names joined by '/'.
  std::string Path() const;

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active) { active_ = active; }

  bool destroyed() const { return destroyed_; }
  bool keepAcrossLoads() const { return keepAcrossLoads_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls `method` on every component that answers it, synchronously, in the
  // order the components were added. Returns how many received it.
  int SendMessage(std::string_view method, const MessageArg& arg = {});
  int SendMessage(std::string_view method, int value) { return SendMessage(method, MessageArg{value}); }
  int SendMessage(std::string_view method, float value) { return SendMessage(method, MessageArg{value}); }
  int SendMessage(std::string_view method, double value) = delete;
  int SendMessage(std::string_view method, const char* value) {
    return SendMessage(method, MessageArg{std::string_view(value)});
  }
  int SendMessage(std::string_view method, std::string_view value) { return SendMessage(method, MessageArg{value}); }

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> component);
  void DetachChild(GameObject* child);

  Engine& engine_;
  std::string name_;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool destroyed_ = false;
  bool keepAcrossLoads_ = false;
  bool runsWhileHeld_ = false;
};

}  // namespace core
