#pragma once
// Base of every behaviour attached to a scene object. The engine calls, in order:
// OnCreate when it is added, OnStart before its first frame, OnFrame once a frame,
// OnGui in the overlay pass after all frame steps, OnDestroy when its object goes.

#include <limits>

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

  // How soon this component changes the game or the picture by itself, in
  // seconds from now: 0 while it moves or counts down every frame, the time
  // left on its next timer, or kNoTimedChange when only input or another
  // component can change it. The desktop loop sleeps on input until the
  // earliest of these; a component that does not say counts as changing.
  virtual float NextChangeIn() const { return 0; }
  static constexpr float kNoTimedChange = std::numeric_limits<float>::infinity();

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

// Data that the engine, the UI system or the backend read (a camera, a
// collider, a widget, a mesh): it has no frame step, so it changes nothing by itself.
class PassiveComponent : public Component {
 public:
  float NextChangeIn() const override { return kNoTimedChange; }
};

}  // namespace core
