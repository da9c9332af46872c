/*
 * Lays out widgets under their canvases and routes pointer presses to buttons. Canvas::Layout
 * turns the screen size into a scale and walks the object tree, sizing each UiRect before its
 * children, which are placed from its size and pivot. Hit tests read those sizes with current
 * world positions, so layout must run before presses are tested. A press on an interactable button
 * is remembered by pointer id until its release.
 */
#include "platform/core/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace core {

namespace {

void LayoutChildren(GameObject& node, vec2 parentSize, vec2 parentPivot, float scale);

void LayoutOne(GameObject& child, vec2 parentSize, vec2 parentPivot, float scale) {
  UiRect* rect = child.GetComponent<UiRect>();
  if (!rect) {
    // A plain grouping object passes its parent's rectangle on.
    LayoutChildren(child, parentSize, parentPivot, scale);
    return;
  }
  rect->Layout(parentSize, parentPivot, scale);
  LayoutChildren(child, rect->size(), rect->pivot, scale);
}

void LayoutChildren(GameObject& node, vec2 parentSize, vec2 parentPivot, float scale) {
  for (GameObject* child : node.children())
    if (!child->destroyed()) LayoutOne(*child, parentSize, parentPivot, scale);
}

void ForgetOffsets(GameObject& node) {
  for (GameObject* child : node.children()) {
    if (UiRect* rect = child->GetComponent<UiRect>()) rect->ForgetOffset();
    ForgetOffsets(*child);
  }
}

// Depth-first, parents before children: the order widgets are drawn in, so
// later entries lie on top.
void CollectDrawOrder(GameObject& node, std::vector<GameObject*>& out) {
  // An inactive object leaves out its whole subtree, so nothing below it can be hit.
  if (node.destroyed() || !node.activeSelf()) return;
  out.push_back(&node);
  for (GameObject* child : node.children()) CollectDrawOrder(*child, out);
}

}  // namespace

void UiRect::Layout(vec2 parentSize, vec2 parentPivot, float scale) {
  size_ = (anchorMax - anchorMin) * parentSize + sizeDelta * scale;
  const vec2 anchorPoint = (anchorMin + (anchorMax - anchorMin) * pivot) * parentSize;
  // Measured from the parent's pivot, where its transform sits. In a 1000 x 500 parent with pivot
  // 0.5, anchors at 1, anchoredPosition (-20, -20) and scale 2 give (-500 + 1000 - 40, -250 + 500
  // - 40) = (460, 210).
  const vec2 local = -parentPivot * parentSize + anchorPoint + anchoredPosition * scale;
  Transform& t = transform();
  if (!laidOut_) {
    t.SetLocalPosition({local, 0.0f});
  } else {
    // Keep whatever offset code gave the widget since the last layout.
    t.SetLocalPosition(t.localPosition() + vec3(local - layoutLocal_, 0.0f));
  }
  layoutLocal_ = local;
  laidOut_ = true;
}

vec4 UiRect::ScreenRect() const {
  const vec3 p = transform().position();
  return {p.x - pivot.x * size_.x, p.y - pivot.y * size_.y, size_.x, size_.y};
}

bool UiRect::Contains(vec2 pixel) const {
  const vec4 r = ScreenRect();
  return pixel.x >= r.x && pixel.x <= r.x + r.z && pixel.y >= r.y && pixel.y <= r.y + r.w;
}

void Canvas::Layout(vec2 screen) {
  if (onResize && screen != shapedFor) {
    // Set before the callback, so a nested Layout for the same size does not call onResize again.
    shapedFor = screen;
    onResize(screen);
    ForgetOffsets(gameObject());
  }
  // The floor of 1 keeps the logarithms finite for a zero-sized screen. With a 1080 x 1920
  // reference, a 2160 x 1920 screen gives logs 1 and 0, so a match of 0.5 scales by 2^0.5, about
  // 1.41.
  const float logW = std::log2(std::max(screen.x, 1.0f) / std::max(referenceResolution.x, 1.0f));
  const float logH = std::log2(std::max(screen.y, 1.0f) / std::max(referenceResolution.y, 1.0f));
  scale_ = std::exp2(logW + (logH - logW) * matchWidthOrHeight);
  // The canvas covers the screen with its origin at the bottom-left pixel.
  transform().SetPosition({0.0f, 0.0f, 0.0f});
  LayoutChildren(gameObject(), screen, vec2(0.0f), scale_);
}

void UiButton::Click() {
  if (onClick.target && !onClick.target->destroyed() && !onClick.method.empty()) {
    if (onClick.argument) onClick.target->SendMessage(onClick.method, *onClick.argument);
    else onClick.target->SendMessage(onClick.method);
  }
}

GameObject* UiSystem::HitTest(vec2 pixel) const {
  std::vector<Canvas*> canvases = engine_.canvases();
  // Ascending order lets the last match in the loop be the topmost; canvases with equal sortOrder
  // keep the engine's order.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  GameObject* hit = nullptr;
  std::vector<GameObject*> order;
  for (Canvas* canvas : canvases) {
    if (!canvas->gameObject().activeInHierarchy()) continue;
    order.clear();
    CollectDrawOrder(canvas->gameObject(), order);
    for (GameObject* object : order) {
      const UiRect* rect = object->GetComponent<UiRect>();
      if (!rect || !rect->Contains(pixel)) continue;
      const UiButton* button = object->GetComponent<UiButton>();
      const UiImage* image = object->GetComponent<UiImage>();
      if ((button && button->interactable) || (image && image->raycastTarget)) hit = object;
    }
  }
  return hit;
}

bool UiSystem::PointerDown(int pointerId, vec2 pixel) {
  GameObject* hit = HitTest(pixel);
  if (!hit) return false;
  // A plain raycast target still swallows the press, but nothing is recorded for its release.
  if (UiButton* button = hit->GetComponent<UiButton>(); button && button->interactable) {
    button->pressed_ = true;
    presses_.push_back({pointerId, hit});
  }
  return true;
}

void UiSystem::PointerUp(int pointerId, vec2 pixel) {
  auto it = std::find_if(presses_.begin(), presses_.end(), [pointerId](const Press& p) { return p.pointerId == pointerId; });
  if (it == presses_.end()) return;
  GameObject* object = it->object;
  // The entry is removed before Click runs the handler, and the object is copied out first because
  // erasing invalidates the iterator.
  presses_.erase(it);
  UiButton* button = object->GetComponent<UiButton>();
  if (!button) return;
  button->pressed_ = false;
  const UiRect* rect = object->GetComponent<UiRect>();
  // Releasing outside the button, or after it was disabled or hidden, ends the press without a
  // click.
  if (button->interactable && object->activeInHierarchy() && rect && rect->Contains(pixel)) button->Click();
}

void UiSystem::LayoutAll(vec2 screen) {
  for (Canvas* canvas : engine_.canvases()) canvas->Layout(screen);
}

// Must run while the destroyed objects still exist, since it reads each one through its pointer.
void UiSystem::ForgetDestroyed() {
  std::erase_if(presses_, [](const Press& p) { return p.object->destroyed(); });
}

}  // namespace core
