#pragma once
// Base of every behaviour attached to a scene object. The engine calls, in order:
// OnCreate when it is added, OnStart before its first frame, OnFrame once a frame,
// OnGui in the overlay pass after all frame steps, OnDestroy when its object goes.

#include "platform/core/message.h"

namespace core {

class Engine;
class GameObject;
class Transform;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;

  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnGui() {}
  virtual void OnDestroy() {}

  // Message names this class answers (see TESSERA_MESSAGES); none by default.
  virtual const MessageTable* Messages() const { return nullptr; }

  bool started() const { return started_; }
  // Whether the engine ticks it: owner alive and active in the hierarchy.
  bool live() const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace core
