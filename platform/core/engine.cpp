#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/adverts.h"

namespace core {

namespace {
std::int64_t TicksFor(double seconds) { return std::llround(seconds * Engine::kTicksPerSecond); }
// A delayed destroy due within this much of a frame's time fires in that frame.
const std::int64_t kDueTolerance = TicksFor(1e-6);
}  // namespace

Engine::Engine(Backend& backend)
    : backend_(backend), resources_(log_), ui_(*this), prefs_(std::make_unique<MemoryPrefStore>()) {}

Engine::~Engine() {
  // Components may reach other objects in OnDestroy; keep everything alive until all ran.
  for (auto& object : objects_)
    for (auto& c : object->components_)
      if (!c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
}

void Engine::SetAdverts(std::unique_ptr<AdService> adverts) { adverts_ = std::move(adverts); }

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  if (parent) object.SetParent(parent, false);
  return object;
}

GameObject* Engine::Instantiate(std::string_view templatePath, vec3 position, quat rotation) {
  const TemplateBuilder* builder = resources_.FindTemplate(templatePath);
  if (!builder) return nullptr;
  GameObject& root = CreateObject(std::string(templatePath.substr(templatePath.rfind('/') + 1)));
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  (*builder)(root);
  return &root;
}

void Engine::MarkDestroyed(GameObject* object) {
  if (object->destroyed_) return;
  object->destroyed_ = true;
  anyDestroyed_ = true;
  for (GameObject* child : object->children_) MarkDestroyed(child);
}

void Engine::Destroy(GameObject* object) {
  if (object) MarkDestroyed(object);
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds <= 0) return Destroy(object);
  delayedDestroys_.push_back({object, clockTicks_ + TicksFor(delaySeconds)});
}

void Engine::SetUptime(double seconds) {
  assert(frameCount_ == 0 && seconds >= 0 && seconds <= kLongestUptime);
  clockTicks_ = TicksFor(seconds);
}

bool Engine::screenHeld() const { return holdAsked_ || (adverts_ && adverts_->HoldsScreen()); }

void Engine::RunWhileHeld(GameObject* object) {
  if (!object) return;
  while (object->parent_) object = object->parent_;
  object->runsWhileHeld_ = true;
}

void Engine::KeepAcrossLoads(GameObject* object) {
  if (!object) return;
  // Only whole trees survive: the root of the object's tree is kept.
  while (object->parent_) object = object->parent_;
  object->keepAcrossLoads_ = true;
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  const auto slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& object : objects_)
      if (!object->destroyed_ && object->name_ == nameOrPath) return object.get();
    return nullptr;
  }
  const std::string_view rootName = nameOrPath.substr(0, slash);
  for (const auto& object : objects_) {
    if (object->destroyed_ || object->parent_ || object->name_ != rootName) continue;
    if (GameObject* found = object->FindChild(nameOrPath.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::vector<GameObject*> Engine::Objects() const {
  std::vector<GameObject*> live;
  live.reserve(objects_.size());
  for (const auto& object : objects_)
    if (!object->destroyed_) live.push_back(object.get());
  return live;
}

void Engine::RegisterComponent(Component* component) {
  components_.push_back(component);
  if (auto* canvas = dynamic_cast<Canvas*>(component)) canvases_.push_back(canvas);
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> names;
  for (const auto& [name, builder] : scenes_) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

void Engine::LoadScene(std::string name) {
  pendingScene_ = std::move(name);
  scenePending_ = true;
}

void Engine::StartFirstScene(std::string name) {
  assert(!inFrame_ && "a component loads scenes with LoadScene");
  LoadScene(std::move(name));
  LoadPendingScene();
}

void Engine::LoadPendingScene() {
  if (!scenePending_) return;
  scenePending_ = false;
  const std::string name = std::move(pendingScene_);
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    log_.Write("Scene not found: " + name);
    if (onMissingScene) onMissingScene(name);
    return;
  }
  for (const auto& object : objects_)
    if (!object->keepAcrossLoads_ && !object->parent_) MarkDestroyed(object.get());
  RemoveDestroyed();
  holdAsked_ = false;
  sceneName_ = name;
  ++sceneLoads_;
  it->second(*this);
}

void Engine::RemoveDestroyed() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  // OnDestroy first for every doomed component, while all objects still exist.
  for (const auto& object : objects_) {
    if (!object->destroyed_) continue;
    for (auto& c : object->components_)
      if (!c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
  }
  ui_.ForgetDestroyed();
  std::erase_if(components_, [](Component* c) { return c->destroyed_ || c->owner_->destroyed_; });
  std::erase_if(canvases_, [](Canvas* c) { return c->gameObject().destroyed(); });
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.object->destroyed_; });
  // One pass over each live parent's children: detaching them one at a time
  // is quadratic when thousands leave one parent at once (a page of previews).
  for (const auto& object : objects_)
    if (!object->destroyed_ && !object->children_.empty())
      std::erase_if(object->children_, [](const GameObject* child) { return child->destroyed_; });
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

void Engine::RouteUiPointers() {
  for (const auto& event : input_.pointerEvents()) {
    if (event.down) {
      if (input_.Claimed(event.fingerId)) continue;  // an advert took it
      if (ui_.PointerDown(event.fingerId, event.position)) input_.ClaimForUi(event.fingerId);
    } else {
      ui_.PointerUp(event.fingerId, event.position);
    }
  }
}

bool Engine::Runs(const Component& component, bool held) const {
  if (!component.live()) return false;
  if (!held) return true;
  const GameObject* root = &component.gameObject();
  while (root->parent_) root = root->parent_;
  return root->keepAcrossLoads_ || root->runsWhileHeld_;
}

float Engine::NextChangeIn() const {
  // A write the store could not take yet is retried each frame until it lands.
  if (scenePending_ || anyDestroyed_ || !input_.idle() || prefs_->pendingWrites() > 0) return 0;
  const bool held = screenHeld();
  float next = adverts_ ? adverts_->NextChangeIn() : Component::kNoTimedChange;
  for (const Component* c : components_) {
    if (!Runs(*c, held)) continue;
    if (!c->started_) return 0;
    next = std::min(next, c->NextChangeIn());
    if (next <= 0) return 0;
  }
  // Engine time stands while the screen is held: a delayed destroy then waits for input.
  if (!held)
    for (const DelayedDestroy& d : delayedDestroys_)
      next = std::min(next, static_cast<float>(static_cast<double>(d.dueTick - clockTicks_) / kTicksPerSecond));
  return std::max(next, 0.0f);
}

void Engine::Step(float dt) {
  inFrame_ = true;
  // A full-screen advert or the game's pause holds the scene for this frame:
  // its components wait and its clock stands, while what outlives scenes (the
  // boot object and its advert scheduler) goes on. Asked once, so a frame is
  // wholly held or not.
  const bool held = screenHeld();
  deltaTime_ = dt;
  if (!held) clockTicks_ += TicksFor(dt);
  ++frameCount_;

  input_.BeginFrame();
  // Widgets added since the last frame get their place before anything reads it.
  ui_.LayoutAll(screenSize());
  // Adverts lie over the UI and take their presses first.
  if (adverts_) adverts_->HandleInput(input_, screenSize());
  RouteUiPointers();

  // Components added since the last frame start now; ones added during this
  // frame wait for the next.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c->started_ && Runs(*c, held)) {
      c->started_ = true;
      c->OnStart();
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c->started_ && Runs(*c, held)) c->OnFrame();
  }
  const std::size_t guiCount = components_.size();
  for (std::size_t i = 0; i < guiCount; ++i) {
    Component* c = components_[i];
    if (c->started_ && Runs(*c, held)) c->OnGui();
  }

  for (std::size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].dueTick <= clockTicks_ + kDueTolerance) {
      GameObject* object = delayedDestroys_[i].object;
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
      MarkDestroyed(object);
    } else {
      ++i;
    }
  }
  RemoveDestroyed();
  inFrame_ = false;
  LoadPendingScene();
  prefs_->RetryPending();
  if (adverts_) adverts_->Update(dt);
  backend_.Render(*this);
}

}  // namespace core
