/*
 * Builds a simple screen of a backdrop, a title and a back button, and uses it for the classic
 * selection scene. The button's click and the Escape key, polled in the frame step, end in the
 * same handler, which loads the menu scene.
 */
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
  TESSERA_MESSAGES(BackToMenu, TESSERA_ON(BackToMenu, OnButtonBack))
};

}  // namespace

void BuildPlaceholderScreen(core::Engine& engine, const char* title, const char* backButton) {
  Layout ui(engine);
  core::GameObject& screen = engine.CreateObject("Screen");
  screen.AddComponent<BackToMenu>();
  core::GameObject* target = &screen;
  // The contents run again on a resize, and the lambda keeps the two string pointers, not copies,
  // so the strings must outlive the panel, as the literals passed below do.
  ui.Panel("MenuPanel", 0, [target, title, backButton](Layout& l, core::GameObject& canvas) {
    l.ImageWidget("Background", canvas, kFill, "UI/Backdrop", {0.10f, 0.16f, 0.26f, 1.0f});
    l.Label("Title", canvas, {kCentre, kCentre, kCentre, {0, 120}, {1000, 160}}, 96).text = Caption(title);
    l.Button(backButton, canvas, {kBottomLeft, kBottomLeft, kBottomLeft, {40, 40}, {170, 170}}, "UI/ButtonHome",
             "UI/ButtonHomePressed", *target, TESSERA_MESSAGE(BackToMenu, OnButtonBack));
  });
}

void BuildClassicSelectScene(core::Engine& engine) { BuildPlaceholderScreen(engine, "CLASSIC", "PbExit"); }

}  // namespace shell
