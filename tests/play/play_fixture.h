#pragma once
// A game scene around PlayScript with stand-ins that record what reaches the
// board object and the camera object, and the widget paths the screen looks up.

#include <string>
#include <variant>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/ui.h"
#include "play/play_script.h"
#include "tests/support/headless.h"

namespace play_test {

struct Received {
  std::string method;
  std::variant<std::monostate, int, float, std::string> value;
  long frame;
};

// Answers every message the game screen sends and keeps them in order.
class Recorder : public core::Component {
 public:
  std::vector<Received> received;
  std::vector<Received> Named(std::string_view method) const;
  int Count(std::string_view method) const { return static_cast<int>(Named(method).size()); }

  void Start0(int v) { Keep("Start0", v); }
  void Start1(int v) { Keep("Start1", v); }
  void SeledObject(std::string_view v) { Keep("SeledObject", std::string(v)); }
  void SetHint(int v) { Keep("SetHint", v); }
  void SetReshuffle(int v) { Keep("SetReshuffle", v); }
  void CreateFinalTime(std::string_view v) { Keep("CreateFinalTime", std::string(v)); }
  void CamRotX(float v) { Keep("CamRotX", v); }
  void CamRotY(float v) { Keep("CamRotY", v); }
  void CamRotY1(float v) { Keep("CamRotY1", v); }
  void CamZoom(float v) { Keep("CamZoom", v); }
  void CamZoom1(float v) { Keep("CamZoom1", v); }
  void CamMoveX(float v) { Keep("CamMoveX", v); }
  void CamMoveY(float v) { Keep("CamMoveY", v); }

  TESSERA_MESSAGES(Recorder, {"Start0", &Recorder::Start0}, {"Start1", &Recorder::Start1},
                   {"SeledObject", &Recorder::SeledObject}, {"SetHint", &Recorder::SetHint},
                   {"SetReshuffle", &Recorder::SetReshuffle}, {"CreateFinalTime", &Recorder::CreateFinalTime},
                   {"CamRotX", &Recorder::CamRotX}, {"CamRotY", &Recorder::CamRotY},
                   {"CamRotY1", &Recorder::CamRotY1}, {"CamZoom", &Recorder::CamZoom},
                   {"CamZoom1", &Recorder::CamZoom1}, {"CamMoveX", &Recorder::CamMoveX},
                   {"CamMoveY", &Recorder::CamMoveY})

 private:
  template <class T>
  void Keep(const char* method, T value) {
    received.push_back({method, value, engine().frameCount()});
  }
};

class PlayScene {
 public:
  explicit PlayScene(core::vec2 screen = {1280, 720});

  testing_support::Headless h;
  Recorder* board = nullptr;
  Recorder* camera = nullptr;
  core::Camera* lens = nullptr;
  tessera::PlayScript* screen = nullptr;

  // Builds the scene (after statics and prefs have been set up) and runs its
  // first frame; without the screen it is the bare layout, for comparison.
  void Start(bool withScreen = true);
  // Steps until the clock runs and touches are accepted.
  void StartPlaying();
  std::string Text(std::string_view path);
  core::vec3 WidgetPosition(std::string_view path);
  bool FinalPanelShown();
  // A box named `name` in front of the camera at the middle of the screen.
  void PlaceTarget(const std::string& name);
  core::vec2 Middle() { return h.backend().ScreenSize() * 0.5f; }
};

}  // namespace play_test
