/*
 * Sets up the scene PlayScript runs in and lets tests look into it. Start builds the object tree,
 * puts one Recorder on the board object and one on the camera object, and steps a single frame.
 * Its pointers are null until then, so it must run before anything that uses board, lens or
 * screen. Text, WidgetPosition and FinalPanelShown search the tree by path at each call, so the
 * names given in Start are part of what tests rely on.
 */
#include "tests/play/play_fixture.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/physics.h"

namespace play_test {

// Returns copies in arrival order, so the result stays valid while later messages grow `received`.
std::vector<Received> Recorder::Named(std::string_view method) const {
  std::vector<Received> found;
  for (const auto& r : received)
    if (r.method == method) found.push_back(r);
  return found;
}

PlayScene::PlayScene(core::vec2 screenSize) : h(screenSize) {}

namespace {

core::GameObject& Widget(core::Engine& e, const char* name, core::GameObject& parent, core::vec2 anchor) {
  core::GameObject& o = e.CreateObject(name, &parent);
  auto& rect = o.AddComponent<core::UiRect>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.sizeDelta = {120, 60};
  return o;
}

}  // namespace

void PlayScene::Start(bool withScreen) {
  core::Engine& e = h.engine();
  board = &e.CreateObject("Scripts").AddComponent<Recorder>();
  core::GameObject& cameraObject = e.CreateObject("Main Camera");
  lens = &cameraObject.AddComponent<core::Camera>();
  camera = &cameraObject.AddComponent<Recorder>();
  if (withScreen) {
    screen = &e.CreateObject("PlayScript").AddComponent<tessera::PlayScript>();
    // Handed over before h.Step() below runs the first frame.
    screen->_camPlayer = lens;
  }

  // Two objects are named Canvas; their parents tell them apart in paths.
  core::GameObject& canvas = e.CreateObject("Canvas", &e.CreateObject("MenuPanel"));
  canvas.AddComponent<core::Canvas>();
  Widget(e, "TopImage", canvas, {0.5f, 1.0f}).AddComponent<core::UiImage>();
  // The filler text lets a test tell a label the screen has emptied from one it never wrote.
  for (const char* name : {"LevelText", "TilesText", "TimeText"})
    Widget(e, name, canvas, {0.5f, 1.0f}).AddComponent<core::UiText>().text = "placeholder";
  for (const char* name : {"PbHint", "PbReshuffle"}) {
    core::GameObject& button = Widget(e, name, canvas, {1.0f, 0.0f});
    button.AddComponent<core::UiButton>();
    Widget(e, "Text", button, {0.5f, 0.5f}).AddComponent<core::UiText>().text = "placeholder";
  }
  Widget(e, "PbHome", canvas, {0.0f, 0.0f}).AddComponent<core::UiButton>();

  core::GameObject& finalCanvas = e.CreateObject("Canvas", &e.CreateObject("FinalPanel"));
  finalCanvas.AddComponent<core::Canvas>();
  Widget(e, "FinalTimeText", finalCanvas, {0.5f, 0.5f}).AddComponent<core::UiText>().text = "placeholder";
  h.Step();
}

void PlayScene::StartPlaying() {
  Start();
  h.StepUntil([this] { return screen->RunStep == 1007; }, 600);
}

std::string PlayScene::Text(std::string_view path) {
  core::GameObject* o = h.engine().Find(path);
  auto* text = o ? o->GetComponent<core::UiText>() : nullptr;
  // A wrong path yields a string that names it, so a comparison with "" fails too.
  return text ? text->text : "<missing " + std::string(path) + ">";
}

core::vec3 PlayScene::WidgetPosition(std::string_view path) {
  core::GameObject* o = h.engine().Find(path);
  return o ? o->transform().position() : core::vec3(-1e9f);
}

bool PlayScene::FinalPanelShown() {
  core::GameObject* o = h.engine().Find("FinalPanel");
  return o && o->activeSelf();
}

void PlayScene::PlaceTarget(const std::string& name) {
  core::GameObject& box = h.engine().CreateObject(name);
  // The offset follows the world z axis, not the lens's own direction.
  box.transform().SetPosition(lens->transform().position() + core::vec3(0, 0, 5));
  box.AddComponent<core::BoxCollider>().size = {1, 1, 1};
}

}  // namespace play_test
