#pragma once
// Retained screen-space UI. A Canvas is scaled from a reference resolution; every
// UI object carries a UiRect placed by anchors in its parent's rectangle. A UI
// object's world position is its pivot in screen pixels (origin bottom left, y up),
// so code may move widgets by setting positions; layout keeps such offsets until
// the screen changes size under a canvas that re-places its widgets (onResize).

#include <functional>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/resources.h"

namespace core {

class Engine;
class GameObject;

class Canvas : public PassiveComponent {
 public:
  vec2 referenceResolution{1080, 1920};
  // 0 scales by width, 1 by height, between them a logarithmic blend.
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;  // higher canvases draw on top and get pointer presses first

  // Re-places the widgets below for a new screen size: called by Layout, before
  // they are laid out, whenever the screen differs from `shapedFor`. The
  // widgets then drop the offsets code gave them (they belonged to the old
  // size); whoever gave them gives them again for the new one.
  std::function<void(vec2 screen)> onResize;
  vec2 shapedFor{0.0f};  // the screen size the widgets below were placed for

  float scaleFactor() const { return scale_; }
  // Places every UiRect below this canvas for the given screen size.
  void Layout(vec2 screen);

 private:
  float scale_ = 1.0f;
};

class UiRect : public PassiveComponent {
 public:
  vec2 anchorMin{0.5f};
  vec2 anchorMax{0.5f};
  vec2 pivot{0.5f};
  vec2 anchoredPosition{0.0f};  // reference units, from the anchor point to the pivot
  vec2 sizeDelta{100.0f};       // reference units, added to the anchored span

  vec2 size() const { return size_; }  // pixels, from the last layout
  // Screen rectangle in pixels: x, y of the bottom-left corner, width, height.
  vec4 ScreenRect() const;
  bool Contains(vec2 pixel) const;
  // The next layout places the rect by its anchors alone, without the offset
  // code gave it since the last one.
  void ForgetOffset() { laidOut_ = false; }

 // Places the rect in its parent's rectangle (pixels); called by Canvas::Layout.
  void Layout(vec2 parentSize, vec2 parentPivot, float scale);

 private:
  vec2 size_{0.0f};
  vec2 layoutLocal_{0.0f};
  bool laidOut_ = false;
};

enum class TextAlign { Left, Center, Right };

class UiText : public PassiveComponent {
 public:
  std::string text;
  float fontSize = 48;  // reference units
  vec4 color{1.0f};
  TextAlign align = TextAlign::Center;
  bool bold = false;
};

class UiImage : public PassiveComponent {
 public:
  const Sprite* sprite = nullptr;  // none: a plain rectangle in `color`
  vec4 color{1.0f};
  bool sliced = false;         // draw as a 9-slice panel using the sprite border
  bool raycastTarget = false;  // swallows presses even without a button
};

// What a button does when clicked: a message by method name to an object,
// with an optional int argument.
struct ClickHandler {
  GameObject* target = nullptr;
  std::string method;
  std::optional<int> argument;
};

class UiButton : public PassiveComponent {
 public:
  bool interactable = true;
  const Sprite* pressedSprite = nullptr;
  ClickHandler onClick;

  bool pressed() const { return pressed_; }
  // Runs the click handler now (as a completed press and release would).
  void Click();

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

// Pointer routing: a press that lands on an interactable button or a raycast
// target belongs to the UI; a release over the same button clicks it.
class UiSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}

  // Topmost interactable button or raycast target under the pixel, if any.
  GameObject* HitTest(vec2 pixel) const;
  // Returns true when the press belongs to the UI.
  bool PointerDown(int pointerId, vec2 pixel);
  void PointerUp(int pointerId, vec2 pixel);
  void LayoutAll(vec2 screen);
  // Drops presses on objects about to be removed.
  void ForgetDestroyed();

 private:
  Engine& engine_;
  struct Press {
    int pointerId;
    GameObject* object;
  };
  std::vector<Press> presses_;
};

}  // namespace core
