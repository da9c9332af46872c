/*
 * Creates canvases and widgets for the scenes and places them again when the window changes size.
 * Panel runs its contents once at build time and stores them in the canvas's resize callback,
 * which reruns them through a Layout with placing_ set. Widget then looks for an existing object
 * before creating one, and Image and Button hand back the components already there.
 */
#include "shell/scenes/scene_layout.h"

#include "platform/core/engine.h"
#include "platform/core/focus.h"
#include "platform/core/game_object.h"
#include "progress/sound_setting.h"

namespace shell {

// A square window counts as wide, and a zero height gives false before the division is reached.
bool IsTallScreen(vec2 screen) { return screen.y > 0 && screen.x / screen.y < 1.0f; }

bool Layout::tall() const { return IsTallScreen(engine_.screenSize()); }

namespace {
constexpr float kReferenceSide = 1080;
}

// The reference follows the screen's shape so widgets keep their size on phones and desktops.
void Layout::ShapeCanvas(core::Canvas& canvas, bool isTall) {
  // The 1080 side is the one matched, width when tall and height when wide; CanvasSize repeats
  // this rule and must change with it.
  canvas.referenceResolution = isTall ? vec2{kReferenceSide, 1920} : vec2{1920, kReferenceSide};
  canvas.matchWidthOrHeight = isTall ? 0.0f : 1.0f;
}

core::GameObject& Layout::Panel(const char* name, int sortOrder, PanelContents contents) {
  core::GameObject& panel = engine_.CreateObject(name);
  core::GameObject& object = engine_.CreateObject("Canvas", &panel);
  auto& canvas = object.AddComponent<core::Canvas>();
  ShapeCanvas(canvas, tall());
  canvas.sortOrder = sortOrder;
  contents(*this, object);
  canvas.shapedFor = engine_.screenSize();
  core::Engine& engine = engine_;
  core::GameObject* canvasObject = &object;
  // The callback outlives this call, so it captures the engine and the canvas object rather than
  // this Layout, and holds its own copy of the contents.
  canvas.onResize = [&engine, canvasObject, contents](vec2) {
    Layout ui(engine);
    ui.placing_ = true;
    ShapeCanvas(*canvasObject->GetComponent<core::Canvas>(), ui.tall());
    contents(ui, *canvasObject);
  };
  return object;
}

namespace {
core::GameObject* ChildNamed(core::GameObject& parent, const std::string& name) {
  for (core::GameObject* child : parent.children())
    if (!child->destroyed() && child->name() == name) return child;
  return nullptr;
}

template <class T>
T& Ensure(core::GameObject& object) {
  if (T* existing = object.GetComponent<T>()) return *existing;
  return object.AddComponent<T>();
}
}  // namespace

// 720 by 1600 pixels gives 1080 by 2400 units, and 2560 by 1440 gives 1920 by 1080. The early
// return also covers a zero width with a positive height, which would count as tall and then be
// divided by.
vec2 Layout::CanvasSize() const {
  const vec2 screen = engine_.screenSize();
  if (screen.x <= 0 || screen.y <= 0) return {1920, kReferenceSide};
  if (tall()) return {kReferenceSide, kReferenceSide * screen.y / screen.x};
  return {kReferenceSide * screen.x / screen.y, kReferenceSide};
}

core::GameObject& Layout::Widget(const std::string& name, core::GameObject& parent, const Place& place) {
  // A name not found falls through to creation. Siblings need distinct names: with duplicates,
  // each lookup would return the first and the others would keep their old places.
  core::GameObject* found = placing_ ? ChildNamed(parent, name) : nullptr;
  core::GameObject& object = found ? *found : engine_.CreateObject(name, &parent);
  auto& rect = Ensure<core::UiRect>(object);
  rect.anchorMin = place.anchorMin;
  rect.anchorMax = place.anchorMax;
  rect.pivot = place.pivot;
  rect.anchoredPosition = place.position;
  rect.sizeDelta = place.size;
  return object;
}

core::UiText& Layout::Label(const std::string& name, core::GameObject& parent, const Place& place, float fontSize,
                            core::TextAlign align) {
  auto& text = Ensure<core::UiText>(Widget(name, parent, place));
  text.fontSize = fontSize;
  text.align = align;
  text.bold = true;
  return text;
}

core::UiImage& Layout::Image(core::GameObject& object, const char* sprite, vec4 colour, bool sliced) {
  if (placing_)
    if (auto* kept = object.GetComponent<core::UiImage>()) return *kept;
  auto& image = object.AddComponent<core::UiImage>();
  image.sprite = Sprite(sprite);
  image.color = image.sprite ? vec4(1.0f) : colour;
  image.sliced = sliced && image.sprite;
  return image;
}

core::GameObject& Layout::ImageWidget(const std::string& name, core::GameObject& parent, const Place& place,
                                      const char* sprite, vec4 colour, bool sliced) {
  core::GameObject& object = Widget(name, parent, place);
  Image(object, sprite, colour, sliced);
  return object;
}

core::UiButton& Layout::Button(const std::string& name, core::GameObject& parent, const Place& place,
                               const char* sprite, const char* pressedSprite, core::GameObject& target,
                               const char* method, std::optional<int> argument) {
  core::GameObject& object = ImageWidget(name, parent, place, sprite, kButtonColour);
  // Returning the kept button leaves its click target, method and argument as wired at build time,
  // and avoids adding a second button component.
  if (placing_)
    if (auto* kept = object.GetComponent<core::UiButton>()) return *kept;
  auto& button = object.AddComponent<core::UiButton>();
  button.pressedSprite = Sprite(pressedSprite);
  button.onClick = {&target, method, argument};
  return button;
}

const core::Sprite* Layout::Sprite(const char* path) const {
  if (!path || !engine_.resources().HasSprite(path)) return nullptr;
  return engine_.resources().FindSprite(path);
}

ScreenKeys AddScreenKeys(Layout& ui) {
  core::GameObject& keys = ui.engine().CreateObject("ScreenKeys");
  return {keys.AddComponent<core::KeyboardFocus>(), keys.AddComponent<tessera::SoundSwitch>()};
}

}  // namespace shell
