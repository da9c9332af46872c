#pragma once
// The engine: owns the scene objects and runs the frame.
//
// One frame, in order: input → adverts' presses and keys → UI pointer routing →
// start of components added since the last frame → frame step of every live
// component (creation order) → overlay-GUI pass → due delayed destroys →
// removal of destroyed objects → a requested scene load → preference values
// kept for later retried → adverts update → render. While the screen is held
// (an open interstitial, or the game's pause), only components of objects kept
// across loads or marked to run while held get their passes and engine time
// stands still.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/audio.h"
#include "platform/core/backend.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/message.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/ui.h"

namespace core {

class AdService;

using SceneBuilder = std::function<void(Engine& engine)>;

class Engine {
 public:
  explicit Engine(Backend& backend);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- services
  Log& log() { return log_; }
  Random& random() { return random_; }
  Resources& resources() { return resources_; }
  const Resources& resources() const { return resources_; }
  Input& input() { return input_; }
  UiSystem& ui() { return ui_; }
  Backend& backend() const { return backend_; }
  PrefStore& prefs() { return *prefs_; }
  void SetPrefs(std::unique_ptr<PrefStore> prefs) { prefs_ = std::move(prefs); }
  AdService* adverts() const { return adverts_.get(); }
  void SetAdverts(std::unique_ptr<AdService> adverts);
  // SilentAudio until a backend's sound is set.
  Audio& audio() { return *audio_; }
  void SetAudio(std::unique_ptr<Audio> audio) { audio_ = audio ? std::move(audio) : std::make_unique<SilentAudio>(); }
  const std::string& language() const { return language_; }
  void SetLanguage(std::string language) { language_ = std::move(language); }

  // --- time
  // Engine time is a count of ticks of 2^-30 s (about a nanosecond). Its double
  // value is exact for 2^23 s (97 days), so a span measured from two readings is
  // the same whatever the uptime; a float reading drifts by hours of uptime.
  static constexpr double kTicksPerSecond = 1073741824.0;
  static constexpr double kLongestUptime = 8388608.0;  // 2^23 s
  float deltaTime() const { return deltaTime_; }
  // For what reads time as a float; never for measuring a span. It stands
  // while an advert holds the screen.
  float time() const { return static_cast<float>(timeAsDouble()); }
  double timeAsDouble() const { return static_cast<double>(clockTicks_) / kTicksPerSecond; }
  long frameCount() const { return frameCount_; }
  // Starts the clock at `seconds` (0 to kLongestUptime), so that a run can be
  // repeated at a long uptime; before the first frame.
  void SetUptime(double seconds);
  vec2 screenSize() const { return backend_.ScreenSize(); }

  // --- objects
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Creates an object from a template at a world position and rotation; null
  // (with a log line naming the path) when no such template exists.
  GameObject* Instantiate(std::string_view templatePath, vec3 position, quat rotation);
  // Marks the object and its children destroyed now; they leave at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(GameObject* object, float delaySeconds);
  void KeepAcrossLoads(GameObject* object);

  // First live object with that name, or the object at a path from a root
  // ("MenuPanel/Canvas/LevelText"); null when none.
  GameObject* Find(std::string_view nameOrPath) const;
  // Every live object, in creation order.
  std::vector<GameObject*> Objects() const;
  // The same walk without building a list (for per-frame readers such as a renderer).
  template <class F>
  void ForEachObject(F&& visit) const {
    for (const auto& object : objects_)
      if (!object->destroyed()) visit(*object);
  }
  std::size_t objectCount() const { return objects_.size(); }
  template <class T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
      if (object->destroyed()) continue;
      for (const auto& c : object->components())
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    return found;
  }

  const std::vector<Canvas*>& canvases() const { return canvases_; }

  // --- holding the screen
  // The scene stands while the screen is held: its components get no passes
  // and engine time stands, so every timer and clock of the scene waits. An
  // open full-screen advert holds it, and so does the game's own pause, which
  // asks here. Read once at the start of a frame, so a frame is wholly held or
  // not; a scene load lets go of the game's hold (it belonged to that scene).
  void HoldScreen(bool hold) { holdAsked_ = hold; }
  bool holdAsked() const { return holdAsked_; }
  bool screenHeld() const;
  // The object's tree goes on running while the screen is held (a pause screen
  // waiting for the press that ends the pause).
  void RunWhileHeld(GameObject* object);

  // --- scenes
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Every registered scene, sorted by name.
  std::vector<std::string> SceneNames() const;
  // Takes effect at the end of the current frame, or of the next one when
  // asked between frames (a script click, a button pressed from outside), so
  // no object is ever freed while one of its handlers runs.
  void LoadScene(std::string name);
  // Builds the first scene at once; for the program's start and for test
  // fixtures, before any frame runs. Never call it from a component.
  void StartFirstScene(std::string name);
  const std::string& sceneName() const { return sceneName_; }
  // Scenes built so far (a reload of the same scene counts too).
  long sceneLoads() const { return sceneLoads_; }
  // Called with the name when a load asks for a scene that is not registered.
  std::function<void(const std::string& name)> onMissingScene;

  // --- frame
  // Runs one frame with the given frame time; input must have been fed before.
  void Step(float dt);
  // Seconds until a frame step could change anything without new input: the
  // earliest NextChangeIn of the components that get frames, a delayed
  // destroy and the adverts; 0 while a scene load waits, a component has yet
  // to start or input is in play (holds and drags are timed frame by frame).
  float NextChangeIn() const;
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  friend class GameObject;
  void RegisterComponent(Component* component);
  void MarkDestroyed(GameObject* object);
  void RemoveDestroyed();
  void LoadPendingScene();
  void RouteUiPointers();
  // Whether a component gets this frame's passes.
  bool Runs(const Component& component, bool held) const;

  Backend& backend_;
  Log log_;
  Random random_;
  Resources resources_;
  Input input_;
  UiSystem ui_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<AdService> adverts_;
  std::unique_ptr<Audio> audio_ = std::make_unique<SilentAudio>();
  std::string language_ = "English";

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order
  std::vector<Canvas*> canvases_;
  struct DelayedDestroy {
    GameObject* object;
    std::int64_t dueTick;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  bool anyDestroyed_ = false;

  std::unordered_map<std::string, SceneBuilder, StringHash, std::equal_to<>> scenes_;
  std::string sceneName_;
  long sceneLoads_ = 0;
  std::string pendingScene_;
  bool scenePending_ = false;
  bool inFrame_ = false;

  float deltaTime_ = 0;
  std::int64_t clockTicks_ = 0;
  long frameCount_ = 0;
  bool quitRequested_ = false;
  bool holdAsked_ = false;
};

}  // namespace core
