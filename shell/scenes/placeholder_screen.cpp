#include "shell/scenes/placeholder_screen.h"

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "progress/scene_names.h"
#include "shell/scenes/captions.h"
#include "shell/scenes/scene_layout.h"
#include "shell/scenes/scene_list.h"

namespace shell {

namespace {

class BackToMenu : public core::Component {
 public:
  void OnFrame() override {
    if (engine().input().GetKeyDown(core::Key::Escape)) OnButtonBack();
  }
  void OnButtonBack() { engine().LoadScene(tessera::scenes::kMenu); }
  float NextChangeIn() const override { return kNoTimedChange; }  // only a key moves it
  TESSERA_MESSAGES(BackToMenu, TESSERA_ON(BackToMenu, OnButtonBack))
};

}  // namespace

void BuildPlaceholderScreen(core::Engine& engine, const char* title, const char* backButton) {
  Layout ui(engine);
  core::GameObject& screen = engine.CreateObject("Screen");
  screen.AddComponent<BackToMenu>();
  core::GameObject& canvas = ui.Panel("MenuPanel");
  ui.ImageWidget("Background", canvas, kFill, "UI/Backdrop", {0.10f, 0.16f, 0.26f, 1.0f});
  ui.Label("Title", canvas, {kCentre, kCentre, kCentre, {0, 120}, {1200, 160}}, 96).text = Caption(title);
  ui.Button(backButton, canvas, {kBottomLeft, kBottomLeft, kBottomLeft, {40, 40}, {170, 170}}, "UI/ButtonHome",
            "UI/ButtonHomePressed", screen, TESSERA_MESSAGE(BackToMenu, OnButtonBack));
}

void BuildClassicSelectScene(core::Engine& engine) { BuildPlaceholderScreen(engine, "CLASSIC", "PbExit"); }

}  // namespace shell
