#pragma once
// The layout helpers every scene builder shares: widgets placed by anchors,
// labels, images with baked sprites, buttons wired to a handler by name, and
// canvases whose reference follows the screen's shape.
//
// A panel's contents are one function that makes and places its widgets. It
// runs when the scene is built, and again whenever the window changes size:
// then the same helpers find the widgets made the first time (by name, under
// the same parent) and only give them their places for the new shape, leaving
// what the screens did to them (texts, sprites, shown or hidden) as it is.
// Work that must happen once (a text that is not a caption, hiding a widget,
// an extra component) goes under `if (!ui.placing())`. A panel makes the same
// widgets for every shape.

#include <functional>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/ui.h"

namespace core {
class Canvas;
class Engine;
class GameObject;
struct Sprite;
}  // namespace core

namespace core {
class KeyboardFocus;
}
namespace tessera {
class SoundSwitch;
}

namespace shell {

using core::vec2;
using core::vec4;

inline constexpr vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0}, kCentre{0.5f, 0.5f};
inline constexpr vec2 kTopCentre{0.5f, 1}, kBottomCentre{0.5f, 0}, kLeftCentre{0, 0.5f}, kRightCentre{1, 0.5f};

inline constexpr vec4 kButtonColour{0.22f, 0.47f, 0.78f, 1.0f};

// The top strip the advert banner takes on every canvas, wide or tall (one
// ninth of the screen's shorter side). No control or text goes there.
inline constexpr float kBannerStrip = 120;

// Anchors in the parent, a pivot, an offset from the anchor and a size, all in
// reference units.
struct Place {
  vec2 anchorMin;
  vec2 anchorMax;
  vec2 pivot;
  vec2 position;
  vec2 size;
};

// A place that fills its parent.
inline constexpr Place kFill{{0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0}};

// Narrower than square: a phone held upright.
bool IsTallScreen(vec2 screen);

class Layout;
// Makes (or, when re-placing, finds) the widgets under a panel's canvas and places them.
using PanelContents = std::function<void(Layout& ui, core::GameObject& canvas)>;

class Layout {
 public:
  explicit Layout(core::Engine& engine) : engine_(engine) {}

  core::Engine& engine() const { return engine_; }
  // True while a panel's contents run again for a new window size.
  bool placing() const { return placing_; }

  // A root object with a canvas child named "Canvas" ("MenuPanel/Canvas"),
  // filled by `contents` now and re-placed by it on every resize.
  core::GameObject& Panel(const char* name, int sortOrder, PanelContents contents);
  // The size of a panel's canvas in reference units: 1080 high on wide
  // screens, 1080 wide on tall ones, the other side following the screen.
  vec2 CanvasSize() const;
  // Each of these makes the widget, or when placing finds it, and gives it its place.
  core::GameObject& Widget(const std::string& name, core::GameObject& parent, const Place& place);
  core::UiText& Label(const std::string& name, core::GameObject& parent, const Place& place, float fontSize,
                      core::TextAlign align = core::TextAlign::Center);
  // Without the sprite (a test that registers no art) a plain rectangle in
  // `colour`. When placing, the image is left as the screen keeps it.
  core::UiImage& Image(core::GameObject& object, const char* sprite, vec4 colour, bool sliced = false);
  core::GameObject& ImageWidget(const std::string& name, core::GameObject& parent, const Place& place,
                                const char* sprite, vec4 colour, bool sliced = false);
  core::UiButton& Button(const std::string& name, core::GameObject& parent, const Place& place, const char* sprite,
                         const char* pressedSprite, core::GameObject& target, const char* method,
                         std::optional<int> argument = std::nullopt);

  // The registered sprite, or null with no log line (tests without art).
  const core::Sprite* Sprite(const char* path) const;
  bool tall() const;

 private:
  static void ShapeCanvas(core::Canvas& canvas, bool tall);

  core::Engine& engine_;
  bool placing_ = false;
};

// The keys every screen answers, on an object of their own ("ScreenKeys"): the
// arrows, Tab, Enter and Space move through and press its buttons, M switches
// the sound. A screen with a sound button shows the switch on it; one that
// offers more than buttons to the keyboard sets the focus's source.
struct ScreenKeys {
  core::KeyboardFocus& focus;
  tessera::SoundSwitch& sound;
};
ScreenKeys AddScreenKeys(Layout& ui);

}  // namespace shell
