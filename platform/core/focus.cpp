#include "platform/core/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/ui.h"

namespace core {

namespace {

constexpr float kRingWidth = 4;

vec2 Centre(const vec4& rect) { return {rect.x + rect.z / 2, rect.y + rect.w / 2}; }

vec2 Axis(FocusDirection direction) {
  switch (direction) {
    case FocusDirection::Left: return {-1, 0};
    case FocusDirection::Right: return {1, 0};
    case FocusDirection::Up: return {0, 1};
    case FocusDirection::Down: return {0, -1};
  }
  return {0, 0};
}

// The spots in reading order: rows from the top, then left to right. Rows are
// bands as high as the lowest spot, so centres a little apart in height (a
// board seen from above) read as one row and the order stays a strict one.
void SortForReading(const std::vector<FocusSpot>& spots, std::vector<int>& order) {
  float band = std::numeric_limits<float>::max();
  for (const int i : order) band = std::min(band, spots[static_cast<std::size_t>(i)].rect.w);
  band = std::max(band, 1.0f);
  auto key = [&](int i) {
    const vec2 c = Centre(spots[static_cast<std::size_t>(i)].rect);
    return std::make_tuple(-std::floor(c.y / band), c.x, i);
  };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
}

void CollectButtons(Engine& engine, const GameObject& object, std::vector<FocusSpot>& spots) {
  if (!object.activeSelf()) return;
  const auto* button = object.GetComponent<UiButton>();
  const auto* rect = object.GetComponent<UiRect>();
  if (button && rect && button->interactable && button->onClick.target) {
    const vec4 r = rect->ScreenRect();
    // Only what a press could reach: a dialog or a cover over a button keeps it.
    if (r.z > 0 && r.w > 0 && engine.ui().HitTest(Centre(r)) == &object)
      spots.push_back({&object, r, false});
  }
  for (const GameObject* child : object.children()) CollectButtons(engine, *child, spots);
}

}  // namespace

int NearestInDirection(const std::vector<FocusSpot>& spots, vec2 from, FocusDirection direction) {
  const vec2 axis = Axis(direction);
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  bool bestInCone = false;
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const vec2 d = Centre(spots[i].rect) - from;
    const float along = glm::dot(d, axis);
    if (along < 1.0f) continue;  // not that way
    const float across = std::fabs(axis.x != 0 ? d.y : d.x);
    const bool inCone = across <= along;
    // Sideways distance counts double, so the spot straight ahead wins over a
    // nearer one off to the side.
    const float score = along + 2 * across;
    if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
      best = static_cast<int>(i);
      bestScore = score;
      bestInCone = inCone;
    }
  }
  return best;
}

void KeyboardFocus::OnStart() {
  ring_ = &engine().CreateObject("FocusRing");
  GameObject& canvasObject = engine().CreateObject("Canvas", ring_);
  auto& canvas = canvasObject.AddComponent<Canvas>();
  canvas.sortOrder = 15;  // over the screen's panels, under the pause
  for (UiImage*& bar : bars_) {
    GameObject& object = engine().CreateObject("Bar", &canvasObject);
    auto& rect = object.AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = vec2{0.0f};
    bar = &object.AddComponent<UiImage>();
    bar->color = ringColour;
  }
  ring_->SetActive(false);
}

std::vector<FocusSpot> KeyboardFocus::Spots() const {
  std::vector<FocusSpot> spots;
  for (const Canvas* canvas : engine().canvases())
    if (canvas->gameObject().activeInHierarchy())
      CollectButtons(engine(), canvas->gameObject(), spots);
  if (source) source->OfferSpots(spots);
  return spots;
}

int KeyboardFocus::Default(const std::vector<FocusSpot>& spots) const {
  // Where the eye is: the spot nearest the middle of the screen, of the
  // cycled ones when there are any.
  const vec2 middle = engine().screenSize() / 2.0f;
  const bool anyCycled = std::any_of(spots.begin(), spots.end(), [](const FocusSpot& s) { return s.cycled; });
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < spots.size(); ++i) {
    if (anyCycled && !spots[i].cycled) continue;
    const float d = glm::distance(Centre(spots[i].rect), middle);
    if (d < bestDistance) best = static_cast<int>(i), bestDistance = d;
  }
  return best;
}

int KeyboardFocus::Current(const std::vector<FocusSpot>& spots) {
  if (spots.empty()) return -1;
  for (std::size_t i = 0; i < spots.size(); ++i)
    if (spots[i].object == focused_) return static_cast<int>(i);
  // What was in focus has gone (a pair left, a panel closed): the nearest spot.
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < spots.size(); ++i) {
    const float d = glm::distance(Centre(spots[i].rect), lastCentre_);
    if (d < bestDistance) best = static_cast<int>(i), bestDistance = d;
  }
  return best;
}

void KeyboardFocus::OnFrame() {
  const Input& input = engine().input();
  for (const auto& event : input.pointerEvents())
    if (event.down) shown_ = false;

  const bool arrow = input.GetKeyDown(Key::Left) || input.GetKeyDown(Key::Right) || input.GetKeyDown(Key::Up) ||
                     input.GetKeyDown(Key::Down);
  const bool tab = input.GetKeyDown(Key::Tab);
  const bool press = input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space);
  if (!shown_ && !arrow && !tab && !press) {
    ShowRing(nullptr);
    return;
  }

  const std::vector<FocusSpot> spots = Spots();
  int at = shown_ || focused_ ? Current(spots) : -1;
  if (!shown_) {
    // The first focus key shows the ring where it was, or in the middle.
    shown_ = true;
    if (at < 0) at = Default(spots);
  } else if (at >= 0) {
    const vec2 from = Centre(spots[static_cast<std::size_t>(at)].rect);
    const struct {
      Key key;
      FocusDirection direction;
    } moves[] = {{Key::Left, FocusDirection::Left},
                 {Key::Right, FocusDirection::Right},
                 {Key::Up, FocusDirection::Up},
                 {Key::Down, FocusDirection::Down}};
    for (const auto& m : moves)
      if (input.GetKeyDown(m.key))
        if (const int next = NearestInDirection(spots, from, m.direction); next >= 0) at = next;
    if (tab) {
      const bool anyCycled = std::any_of(spots.begin(), spots.end(), [](const FocusSpot& s) { return s.cycled; });
      std::vector<int> order;
      for (std::size_t i = 0; i < spots.size(); ++i)
        if (!anyCycled || spots[i].cycled) order.push_back(static_cast<int>(i));
      SortForReading(spots, order);
      const auto it = std::find(order.begin(), order.end(), at);
      at = it == order.end() || it + 1 == order.end() ? order.front() : *(it + 1);
    } else if (press) {
      Press(spots[static_cast<std::size_t>(at)]);
    }
  }

  const FocusSpot* spot = at >= 0 ? &spots[static_cast<std::size_t>(at)] : nullptr;
  if (spot) {
    focused_ = spot->object;
    lastCentre_ = Centre(spot->rect);
  }
  ShowRing(shown_ ? spot : nullptr);
}

void KeyboardFocus::Press(const FocusSpot& spot) {
  GameObject& object = const_cast<GameObject&>(*spot.object);
  if (auto* button = object.GetComponent<UiButton>()) button->Click();
  else if (source) source->PressSpot(spot);
}

void KeyboardFocus::ShowRing(const FocusSpot* spot) {
  if (!ring_) return;
  ring_->SetActive(spot != nullptr);
  if (!spot) return;
  // The canvas works in pixels: its reference is the screen itself.
  auto* canvas = ring_->children().front()->GetComponent<Canvas>();
  canvas->referenceResolution = engine().screenSize();
  const vec4 r = spot->rect;
  const float w = kRingWidth, gap = 3;
  const vec4 sides[4] = {{r.x - gap - w, r.y - gap - w, r.z + 2 * (gap + w), w},
                         {r.x - gap - w, r.y + r.w + gap, r.z + 2 * (gap + w), w},
                         {r.x - gap - w, r.y - gap, w, r.w + 2 * gap},
                         {r.x + r.z + gap, r.y - gap, w, r.w + 2 * gap}};
  for (int i = 0; i < 4; ++i) {
    auto* rect = bars_[i]->gameObject().GetComponent<UiRect>();
    rect->anchoredPosition = {sides[i].x, sides[i].y};
    rect->sizeDelta = {sides[i].z, sides[i].w};
  }
}

}  // namespace core
