#include "platform/core/adverts.h"

#include <vector>

namespace core {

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
  request_.childDirectedSet = true;
  request_.childDirected = childDirected;
  return *this;
}
AdRequestBuilder& AdRequestBuilder::AddExtra(std::string key, std::string value) {
  request_.extras.emplace_back(std::move(key), std::move(value));
  return *this;
}

namespace {

// Shared by the banner and the interstitial: a load that completes after a delay.
struct LocalAdState {
  std::string unitId;
  AdEvents events;
  float loadDelay = 0;
  float loadCountdown = -1;  // running while >= 0
  bool loaded = false;
  bool destroyed = false;
  bool visible = false;
};

template <class Interface>
class LocalAd : public Interface {
 public:
  explicit LocalAd(std::shared_ptr<LocalAdState> state) : state_(std::move(state)) {}
  void SetEvents(AdEvents events) override { state_->events = std::move(events); }
  void Load(const AdRequest&) override { state_->loadCountdown = state_->loadDelay; }
  void Destroy() override {
    state_->destroyed = true;
    state_->visible = false;
  }

 protected:
  std::shared_ptr<LocalAdState> state_;
};

class LocalBanner : public LocalAd<BannerAd> {
 public:
  using LocalAd::LocalAd;
  void Show() override { state_->visible = !state_->destroyed; }
  void Hide() override { state_->visible = false; }
};

class LocalInterstitial : public LocalAd<InterstitialAd> {
 public:
  using LocalAd::LocalAd;
  bool IsLoaded() const override { return state_->loaded && !state_->destroyed; }
  void Show() override {
    if (!IsLoaded()) return;
    state_->visible = true;
    if (state_->events.opening) state_->events.opening();
  }
};

class LocalAdService : public AdService {
 public:
  explicit LocalAdService(float loadDelay) : loadDelay_(loadDelay) {}

  void SetAppPauseOnBackground(bool) override {}
  void Initialize(const std::string& appId) override { initialized_ = !appId.empty(); }

  std::unique_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdPosition) override {
    auto state = Track(adUnitId);
    banner_ = state;
    return std::make_unique<LocalBanner>(state);
  }
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override {
    auto state = Track(adUnitId);
    interstitial_ = state;
    return std::make_unique<LocalInterstitial>(state);
  }

  void Update(float dt) override {
    // Copy: a handler may create new adverts.
    auto states = states_;
    for (auto& weak : states) {
      auto state = weak.lock();
      if (!state || state->destroyed || state->loadCountdown < 0) continue;
      state->loadCountdown -= dt;
      if (state->loadCountdown >= 0) continue;
      state->loadCountdown = -1;
      if (state->unitId.empty() || !initialized_) {
        if (state->events.failedToLoad) state->events.failedToLoad(state->unitId.empty() ? "No ad unit id configured" : "Advertising is not initialised");
      } else {
        state->loaded = true;
        if (state->events.loaded) state->events.loaded();
      }
    }
    std::erase_if(states_, [](const std::weak_ptr<LocalAdState>& w) { return w.expired(); });
  }

  bool bannerVisible() const override {
    auto state = banner_.lock();
    return state && state->visible && state->loaded && !state->destroyed;
  }
  bool interstitialShowing() const override {
    auto state = interstitial_.lock();
    return state && state->visible && !state->destroyed;
  }
  void CloseInterstitial() override {
    auto state = interstitial_.lock();
    if (!state || !state->visible) return;
    state->visible = false;
    if (state->events.closed) state->events.closed();
  }

 private:
  std::shared_ptr<LocalAdState> Track(const std::string& unitId) {
    auto state = std::make_shared<LocalAdState>();
    state->unitId = unitId;
    state->loadDelay = loadDelay_;
    states_.push_back(state);
    return state;
  }

  float loadDelay_;
  bool initialized_ = false;
  std::vector<std::weak_ptr<LocalAdState>> states_;
  std::weak_ptr<LocalAdState> banner_;
  std::weak_ptr<LocalAdState> interstitial_;
};

}  // namespace

std::unique_ptr<AdService> MakeLocalAdService(float loadDelay) { return std::make_unique<LocalAdService>(loadDelay); }

}  // namespace core
