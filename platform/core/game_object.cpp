/*
 * Keeps the scene tree's parent and child links in step and ties components to their object and
 * the engine. Activity and paths are worked out by walking up the parents when asked, so neither
 * needs updating when an object moves in the tree. A component enters through Attach and can be
 * reached by SendMessage from then on.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace core {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
bool Component::live() const { return !destroyed_ && !owner_->destroyed() && owner_->activeInHierarchy(); }

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read while the old parent is still linked, so that what is written back below is the placement
  // from before the move.
  const vec3 position = transform_.position();
  const quat rotation = transform_.rotation();
  if (parent_) parent_->DetachChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
  }
}

void GameObject::DetachChild(GameObject* child) { std::erase(children_, child); }

// For "Canvas/LevelText" this takes the first live child named Canvas, then looks for LevelText
// under that one only, without going back to a second Canvas. An empty path finds nothing, not the
// object itself.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* node = this;
  while (!path.empty() && node) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const GameObject* child : node->children_)
      if (!child->destroyed_ && child->name_ == part) {
        next = child;
        break;
      }
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(node == this ? nullptr : node);
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Set before OnCreate runs, because the component's engine() and transform() go through its
  // owner.
  raw->owner_ = this;
  components_.push_back(std::move(component));
  engine_.RegisterComponent(raw);
  raw->OnCreate();
}

int GameObject::SendMessage(std::string_view method, const MessageArg& arg) {
  int received = 0;
  // Index loop: a handler may add components to this object.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    if (const MessageTable* table = c.Messages(); table && table->Invoke(c, method, arg)) ++received;
  }
  return received;
}

}  // namespace core
