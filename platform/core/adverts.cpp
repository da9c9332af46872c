/*
 * Simulates an advert network inside the process. Creating an advert makes a state record shared
 * by the handle the caller owns and the service; Load starts a countdown in it, and Update ends
 * that countdown with a loaded or failed event. The service keeps weak references, so dropping the
 * handle drops the advert. Show and Hide just change flags, which DrawList turns into pictures and
 * HandleInput into claimed presses, both through the same placement functions so that what is seen
 * and what is pressed agree. Initialize must have been called by the time a load completes, not
 * when it starts.
 */
#include "platform/core/adverts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/input.h"

namespace core {

// Devices, keywords and extras accumulate over calls, while the other setters overwrite. Build
// returns a copy, so the builder can go on being changed afterwards.
AdRequestBuilder& AdRequestBuilder::AddTestDevice(std::string id) {
  request_.testDevices.push_back(std::move(id));
  return *this;
}
AdRequestBuilder& AdRequestBuilder::AddKeyword(std::string keyword) {
  request_.keywords.push_back(std::move(keyword));
  return *this;
}
AdRequestBuilder& AdRequestBuilder::SetGender(AdGender gender) {
  request_.gender = gender;
  return *this;
}
AdRequestBuilder& AdRequestBuilder::SetBirthday(int year, int month, int day) {
  request_.birthYear = year;
  request_.birthMonth = month;
  request_.birthDay = day;
  return *this;
}
AdRequestBuilder& AdRequestBuilder::TagForChildDirectedTreatment(bool childDirected) {
  // Tells an explicit "false" apart from a request that never stated it.
  request_.childDirectedSet = true;
  request_.childDirected = childDirected;
  return *this;
}
AdRequestBuilder& AdRequestBuilder::AddExtra(std::string key, std::string value) {
  request_.extras.emplace_back(std::move(key), std::move(value));
  return *this;
}

vec4 LocalBannerRect(vec2 screen, AdPosition position) {
  // On a 1080 by 1920 screen this is 1080 / 9 = 120 pixels; a top banner then starts at y = 1800,
  // since y counts from the bottom.
  const float height = std::round(std::min(screen.x, screen.y) / 9.0f);
  return {0.0f, position == AdPosition::Top ? screen.y - height : 0.0f, screen.x, height};
}

namespace {

constexpr vec4 kStripColour{0.05f, 0.07f, 0.11f, 1.0f};
constexpr vec4 kDimColour{0.0f, 0.0f, 0.0f, 0.75f};
constexpr float kCardShare = 0.9f;     // of the screen, in both directions at most
constexpr float kSmallestClose = 48;  // pixels: still a comfortable finger target

// Shared by the banner and the interstitial: a load that completes after a delay.
struct LocalAdState {
  std::string unitId;
  AdEvents events;
  HouseAdvert art;
  AdPosition position = AdPosition::Top;
  float loadDelay = 0;
  float loadCountdown = -1;  // running while >= 0
  bool loaded = false;
  bool shown = false;  // an interstitial is good for one showing
  bool destroyed = false;
  bool visible = false;
};

template <class Interface>
class LocalAd : public Interface {
 public:
  explicit LocalAd(std::shared_ptr<LocalAdState> state) : state_(std::move(state)) {}
  void SetEvents(AdEvents events) override { state_->events = std::move(events); }
  void Load(const AdRequest&) override {
    // The request's contents play no part here. Calling again restarts the countdown, and even a
    // zero delay completes in a later Update, never inside this call.
    if (!state_->destroyed) state_->loadCountdown = state_->loadDelay;
  }
  void Destroy() override {
    state_->destroyed = true;
    state_->visible = false;
    // Stops a pending load, so no loaded or failed event follows. The closed handler is not called
    // either.
    state_->loadCountdown = -1;
  }

 protected:
  std::shared_ptr<LocalAdState> state_;
};

class LocalBanner : public LocalAd<BannerAd> {
 public:
  using LocalAd::LocalAd;
  // Shown before it has loaded, it appears once it has.
  void Show() override { state_->visible = !state_->destroyed; }
  void Hide() override { state_->visible = false; }
};

class LocalInterstitial : public LocalAd<InterstitialAd> {
 public:
  // `open` is the service's note of the card on screen; shared, so an advert
  // that outlives its service writes to nobody.
  LocalInterstitial(std::shared_ptr<LocalAdState> state, std::shared_ptr<std::weak_ptr<LocalAdState>> open)
      : LocalAd(std::move(state)), open_(std::move(open)) {}
  bool IsLoaded() const override { return state_->loaded && !state_->shown && !state_->destroyed; }
  void Show() override {
    if (!IsLoaded()) return;
    state_->shown = true;
    state_->visible = true;
    *open_ = state_;
    // Called last, so the handler already finds the card open.
    if (state_->events.opening) state_->events.opening();
  }

 private:
  std::shared_ptr<std::weak_ptr<LocalAdState>> open_;
};

// The card fitted to the screen, and its close button in the card's top-right corner.
struct CardPlaces {
  vec4 card, close;
};

CardPlaces PlaceCard(vec2 screen, const HouseAdvert& card, const HouseAdvert& close) {
  // The tighter direction decides. A 500 by 800 card on a 1000 by 2000 screen gets min(1.8, 2.25)
  // = 1.8, so 900 by 1440 pixels at (50, 280). A close button 20 wide would scale to 36 and is
  // raised to 48, with an inset of 12, which puts it at (890, 1660).
  const float k = std::min(screen.x * kCardShare / card.size.x, screen.y * kCardShare / card.size.y);
  const vec2 size = card.size * k;
  CardPlaces places;
  places.card = {(screen.x - size.x) * 0.5f, (screen.y - size.y) * 0.5f, size.x, size.y};
  const float side = std::max(kSmallestClose, close.size.x * k);
  const float inset = side * 0.25f;
  places.close = {places.card.x + size.x - side - inset, places.card.y + size.y - side - inset, side, side};
  return places;
}

bool Inside(vec4 rect, vec2 pixel) {
  return pixel.x >= rect.x && pixel.x <= rect.x + rect.z && pixel.y >= rect.y && pixel.y <= rect.y + rect.w;
}

// The art in a rectangle, as large as fits with its shape kept, centred.
vec4 Fit(vec4 box, vec2 size) {
  // Art of 640 by 100 in a strip of 1080 by 120 scales by min(1.69, 1.2) = 1.2 to 768 by 120, with
  // 156 pixels free on each side.
  const float k = std::min(box.z / size.x, box.w / size.y);
  const vec2 fitted = size * k;
  return {box.x + (box.z - fitted.x) * 0.5f, box.y + (box.w - fitted.y) * 0.5f, fitted.x, fitted.y};
}

AdDrawItem Picture(const HouseAdvert& art, vec4 rect, float labelShare) {
  return {art.sprite, rect, art.colour, art.label, std::round(rect.w * labelShare)};
}

class LocalAdService : public AdService {
 public:
  explicit LocalAdService(LocalAdOptions options) : options_(std::move(options)) {}

  void SetAppPauseOnBackground(bool pause) override { pauseWhileShowing_ = pause; }
  // An empty id counts as not initialised, and loads completing after that fail.
  void Initialize(const std::string& appId) override { initialized_ = !appId.empty(); }

  std::unique_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdPosition position) override {
    auto state = Track(adUnitId, options_.bannerLoadDelay, NextArt(options_.banners, bannersMade_));
    state->position = position;
    // Just the newest banner is remembered; an older one is no longer drawn or pressed, whatever
    // its own flags say.
    banner_ = state;
    return std::make_unique<LocalBanner>(state);
  }
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override {
    auto state = Track(adUnitId, options_.interstitialLoadDelay, NextArt(options_.cards, cardsMade_));
    return std::make_unique<LocalInterstitial>(state, open_);
  }

  void Update(float dt) override {
    // Copy: a handler may create new adverts.
    auto states = states_;
    for (auto& weak : states) {
      // The lock keeps the record alive while its handlers run, even if one of them drops the
      // advert.
      auto state = weak.lock();
      if (!state || state->destroyed || state->loadCountdown < 0) continue;
      state->loadCountdown -= dt;
      // Completion needs a value below zero: a delay of 0.5 in steps of 0.25 goes 0.25, 0, -0.25
      // and completes on the third.
      if (state->loadCountdown >= 0) continue;
      // Reset before the handlers run, so a handler that calls Load again keeps its new countdown.
      state->loadCountdown = -1;
      if (const char* failure = LoadFailure(*state)) {
        if (state->events.failedToLoad) state->events.failedToLoad(failure);
      } else {
        state->loaded = true;
        if (state->events.loaded) state->events.loaded();
      }
    }
    std::erase_if(states_, [](const std::weak_ptr<LocalAdState>& w) { return w.expired(); });
  }

  // Without the pause setting an open card is still drawn and still takes the presses, but the
  // game runs on behind it.
  bool HoldsScreen() const override { return pauseWhileShowing_ && OpenCard(); }

  // The next load to complete; what is shown only changes on input or a call.
  float NextChangeIn() const override {
    float next = Component::kNoTimedChange;
    for (const auto& weak : states_)
      if (const auto state = weak.lock(); state && !state->destroyed && state->loadCountdown >= 0)
        next = std::min(next, state->loadCountdown);
    return next;
  }

  void HandleInput(Input& input, vec2 screen) override {
    // The card comes first: while it is open the banner underneath gets no presses.
    if (LocalAdState* card = OpenCard()) return HandleCardInput(*card, input, screen);
    // Forgets a press whose card went away through Destroy, so its release cannot act on the next
    // card.
    cardPress_.reset();
    // The banner swallows its presses, as an SDK's banner view does.
    if (const LocalAdState* banner = ShownBanner())
      for (const Input::PointerEvent& event : input.pointerEvents())
        if (event.down && Inside(LocalBannerRect(screen, banner->position), event.position)) input.ClaimForUi(event.fingerId);
  }

  std::vector<AdDrawItem> DrawList(vec2 screen) const override {
    std::vector<AdDrawItem> items;
    if (const LocalAdState* banner = ShownBanner()) {
      const vec4 strip = LocalBannerRect(screen, banner->position);
      items.push_back({"", strip, kStripColour, "", 0});
      items.push_back(Picture(banner->art, Fit(strip, banner->art.size), 0.32f));
    }
    if (const LocalAdState* card = OpenCard()) {
      const CardPlaces places = PlaceCard(screen, card->art, options_.close);
      // Added after the banner, so the dimming covers it too.
      items.push_back({"", {0, 0, screen.x, screen.y}, kDimColour, "", 0});
      items.push_back(Picture(card->art, places.card, 0.04f));
      // Depends on where the press began, so the button keeps its pressed look while the finger
      // slides off it.
      const bool pressed = cardPress_ && cardPress_->region == Region::Close;
      items.push_back(Picture(pressed ? options_.closePressed : options_.close, places.close, 0.6f));
    }
    return items;
  }

 private:
  enum class Region { Close, Card, Outside };
  struct CardPress {
    int fingerId;
    Region region;
  };

  std::shared_ptr<LocalAdState> Track(const std::string& unitId, float delay, HouseAdvert art) {
    auto state = std::make_shared<LocalAdState>();
    state->unitId = unitId;
    state->loadDelay = delay;
    state->art = std::move(art);
    // Held weakly: the caller must put the returned pointer into an advert, or the record expires.
    states_.push_back(state);
    return state;
  }

  static HouseAdvert NextArt(const std::vector<HouseAdvert>& list, std::size_t& made) {
    if (list.empty()) return {};
    // Three pictures come as 0, 1, 2, 0 and so on. Banners and cards have their own counters; an
    // empty list gives the default plain rectangle.
    return list[made++ % list.size()];
  }

  const char* LoadFailure(const LocalAdState& state) const {
    // The first reason that applies is reported; null means the load succeeds.
    if (!options_.enabled) return kAdvertsSwitchedOff;
    if (state.unitId.empty()) return "No ad unit id configured";
    if (!initialized_) return "Advertising is not initialised";
    return nullptr;
  }

  const LocalAdState* ShownBanner() const {
    auto state = banner_.lock();
    // The raw pointer stays valid only while the advert's handle owns the record, so use it within
    // the call and don't store it.
    return state && state->visible && state->loaded && !state->destroyed ? state.get() : nullptr;
  }
  LocalAdState* OpenCard() const {
    auto state = open_->lock();
    return state && state->visible ? state.get() : nullptr;
  }

  // While the card is open every press is its own: the close button and the
  // dimmed screen around the card close it on release (a press that slides
  // off where it began does nothing), the card itself does nothing; Escape closes.
  void HandleCardInput(LocalAdState& card, Input& input, vec2 screen) {
    if (input.GetKeyDown(Key::Escape)) return Close(card);
    const CardPlaces places = PlaceCard(screen, card.art, options_.close);
    const auto regionAt = [&](vec2 pixel) {
      return Inside(places.close, pixel) ? Region::Close : Inside(places.card, pixel) ? Region::Card : Region::Outside;
    };
    for (const Input::PointerEvent& event : input.pointerEvents()) {
      if (event.down) {
        // Claims each finger that goes down, though just the first is tracked; a second finger
        // cannot close the card.
        input.ClaimForUi(event.fingerId);
        if (!cardPress_) cardPress_ = CardPress{event.fingerId, regionAt(event.position)};
      } else if (cardPress_ && cardPress_->fingerId == event.fingerId) {
        const Region began = cardPress_->region;
        cardPress_.reset();
        if (began != Region::Card && regionAt(event.position) == began) return Close(card);
      }
    }
  }

  void Close(LocalAdState& card) {
    cardPress_.reset();
    // Cleared before the handler runs, so the handler sees no open card and may show another. The
    // shown flag stays set, which keeps this one from opening again.
    card.visible = false;
    if (card.events.closed) card.events.closed();
  }

  LocalAdOptions options_;
  bool initialized_ = false;
  bool pauseWhileShowing_ = false;
  std::size_t bannersMade_ = 0, cardsMade_ = 0;
  std::vector<std::weak_ptr<LocalAdState>> states_;
  std::weak_ptr<LocalAdState> banner_;
  std::shared_ptr<std::weak_ptr<LocalAdState>> open_ = std::make_shared<std::weak_ptr<LocalAdState>>();
  // Set from the first press on an open card until that finger lifts or the card closes.
  std::optional<CardPress> cardPress_;
};

}  // namespace

std::unique_ptr<AdService> MakeLocalAdService(LocalAdOptions options) {
  return std::make_unique<LocalAdService>(std::move(options));
}

}  // namespace core
