/*
 * Builds a row of five boxes that taps remove one by one, with a label that counts them and a
 * button that brings them back. The builder creates the objects and the script finds them again by
 * name, so the names in both have to agree. Taps come in through the frame callback, the button
 * through a message sent by name, and both end in the same counter, which the label shows.
 */
#include "shell/demo_scene.h"

#include <string>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/physics.h"
#include "platform/core/rendering.h"
#include "platform/core/ui.h"

namespace shell {

namespace {

// Taps remove the box under the finger; the button puts them all back.
class DemoScript : public core::Component {
 public:
  // Neither lookup is checked, so "Main Camera" and "Canvas/Label" must exist with these
  // components when this runs.
  void OnStart() override {
    camera_ = engine().Find("Main Camera")->GetComponent<core::Camera>();
    label_ = engine().Find("Canvas/Label")->GetComponent<core::UiText>();
    Restock();
  }
  void OnFrame() override {
    const auto& input = engine().input();
    for (const auto& touch : input.touches()) {
      if (touch.phase != core::TouchPhase::Began) continue;
      const core::Ray ray = camera_->ScreenPointToRay(touch.position, engine().screenSize());
      // The camera stands at z -4 and the boxes at z 0, so a reach of 20 covers them easily. The
      // count drops for whatever is hit, which is right as long as only boxes carry colliders.
      if (auto hit = core::Raycast(engine(), ray, 20)) {
        engine().log().Write("Demo picked " + hit->object->name());
        engine().Destroy(hit->object);
        --left_;
      }
    }
    label_->text = "Boxes left: " + std::to_string(left_);
  }
  void OnButtonRestock() { Restock(); }
  TESSERA_MESSAGES(DemoScript, {"OnButtonRestock", &DemoScript::OnButtonRestock})

 private:
  void Restock() {
    // Boxes are recognised by the start of their name alone; another object called "Box..." would
    // be destroyed with them.
    for (auto* o : engine().Objects())
      if (o->name().starts_with("Box")) engine().Destroy(o);
    left_ = 0;
    // Makes Box0 to Box4 at x -1.2 to 1.2. Steps of 0.6 with boxes 0.5 wide leave gaps of 0.1 for
    // a tap to miss.
    for (int x = -2; x <= 2; ++x) {
      auto& box = engine().CreateObject("Box" + std::to_string(x + 2));
      box.transform().SetPosition({x * 0.6f, 0, 0});
      box.AddComponent<core::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
      box.AddComponent<core::MeshRenderer>().mesh = "block";
      ++left_;
    }
  }
  core::Camera* camera_ = nullptr;
  core::UiText* label_ = nullptr;
  int left_ = 0;
};

void BuildDemo(core::Engine& e) {
  auto& camera = e.CreateObject("Main Camera");
  camera.AddComponent<core::Camera>();
  camera.transform().SetPosition({0, 0.1f, -4});
  e.CreateObject("Sun").AddComponent<core::DirectionalLight>();
  e.CreateObject("Demo").AddComponent<DemoScript>();

  auto& canvasObject = e.CreateObject("Canvas");
  canvasObject.AddComponent<core::Canvas>().referenceResolution = {1280, 720};
  auto& label = e.CreateObject("Label", &canvasObject);
  auto& labelRect = label.AddComponent<core::UiRect>();
  labelRect.anchorMin = labelRect.anchorMax = {0.5f, 1.0f};
  labelRect.anchoredPosition = {0, -60};
  labelRect.sizeDelta = {600, 80};
  label.AddComponent<core::UiText>().text = "Boxes left";

  auto& button = e.CreateObject("Restock", &canvasObject);
  auto& buttonRect = button.AddComponent<core::UiRect>();
  buttonRect.anchorMin = buttonRect.anchorMax = {0.5f, 0.0f};
  buttonRect.anchoredPosition = {0, 80};
  buttonRect.sizeDelta = {320, 90};
  button.AddComponent<core::UiImage>().color = {0.2f, 0.45f, 0.8f, 1.0f};
  // Find() needs the "Demo" object created above, and the message name must match the one in
  // TESSERA_MESSAGES.
  button.AddComponent<core::UiButton>().onClick = {e.Find("Demo"), "OnButtonRestock", std::nullopt};
  auto& buttonLabel = e.CreateObject("Text", &button);
  auto& buttonLabelRect = buttonLabel.AddComponent<core::UiRect>();
  buttonLabelRect.anchorMin = {0, 0};
  buttonLabelRect.anchorMax = {1, 1};
  buttonLabelRect.sizeDelta = {0, 0};
  buttonLabel.AddComponent<core::UiText>().text = "Restock";
}

}  // namespace

void RegisterDemoScene(core::Engine& engine) { engine.RegisterScene(kDemoScene, BuildDemo); }

}  // namespace shell
