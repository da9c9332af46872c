#pragma once
// The advertising service: a top banner and full-screen interstitials. The
// local backend needs no network: it "loads" house adverts after a short delay
// and reports the same events a network SDK would. Like an SDK's own views, a
// backend draws over the game (it lists what to draw) and owns the presses
// that land on its adverts; while an interstitial is open the game waits.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace core {

class Input;

enum class AdGender { Unknown, Male, Female };

struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  AdGender gender = AdGender::Unknown;
  int birthYear = 0, birthMonth = 0, birthDay = 0;  // 0: not set
  bool childDirectedSet = false;
  bool childDirected = false;
  std::vector<std::pair<std::string, std::string>> extras;

  bool operator==(const AdRequest&) const = default;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& AddTestDevice(std::string id);
  AdRequestBuilder& AddKeyword(std::string keyword);
  AdRequestBuilder& SetGender(AdGender gender);
  AdRequestBuilder& SetBirthday(int year, int month, int day);
  AdRequestBuilder& TagForChildDirectedTreatment(bool childDirected);
  AdRequestBuilder& AddExtra(std::string key, std::string value);
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

// Handlers an advert reports to; any may be empty.
struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opening;
  std::function<void()> closed;
  std::function<void()> leftApplication;
};

enum class AdPosition { Top, Bottom };

class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual void SetEvents(AdEvents events) = 0;
  virtual void Load(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void SetEvents(AdEvents events) = 0;
  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

// One picture a backend wants on screen, for the renderer: the sprite when it
// is registered, else a plain rectangle in `colour` with `label` on it.
struct AdDrawItem {
  std::string sprite;  // empty: always the plain rectangle
  vec4 rect{0.0f};     // pixels: x, y of the bottom-left corner, width, height
  vec4 colour{1.0f};
  std::string label;
  float labelSize = 0;  // pixels
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void SetAppPauseOnBackground(bool pause) = 0;
  virtual void Initialize(const std::string& appId) = 0;
  // Full-width adaptive banner.
  virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;

  // --- what the engine and the renderer ask, once a frame
  // Delivers due events; after the frame's component passes.
  virtual void Update(float) {}
  // True while a full-screen advert covers the game and the game is to wait:
  // the scene neither steps nor sees input, and its clock stands.
  virtual bool HoldsScreen() const { return false; }
  // Before the UI sees the frame's presses: takes the presses and keys that
  // belong to the adverts and claims those fingers, so nothing else gets them.
  virtual void HandleInput(Input&, vec2 /*screen*/) {}
  // What to draw over everything, back to front.
  virtual std::vector<AdDrawItem> DrawList(vec2 /*screen*/) const { return {}; }
  // Seconds until the service delivers an event or changes what it draws by
  // itself; a service that cannot tell says 0 and the loop keeps stepping.
  virtual float NextChangeIn() const { return 0; }
};

// A house advert: the art by sprite path with its natural size (the backend
// fits it, keeping the shape), and the look without the art.
struct HouseAdvert {
  std::string sprite;
  vec2 size{1.0f};
  vec4 colour{0.3f, 0.3f, 0.3f, 1.0f};
  std::string label;
};

struct LocalAdOptions {
  // False: every load fails, with a message that says adverts are off.
  bool enabled = true;
  float bannerLoadDelay = 0.5f;
  float interstitialLoadDelay = 1.0f;
  // Taken in turn, one per advert created.
  std::vector<HouseAdvert> banners;
  std::vector<HouseAdvert> cards;
  HouseAdvert close, closePressed;
};

inline constexpr const char* kAdvertsSwitchedOff = "Adverts are switched off in the settings file";

// The banner strip of the local backend: full width, one ninth of the
// screen's shorter side high (120 reference units on the game's canvases).
vec4 LocalBannerRect(vec2 screen, AdPosition position);

// Local house-advert backend. Adverts load after their delay; an empty ad unit
// id, a missing Initialize or switched-off adverts fail to load with a message.
// An open interstitial is a card over a dimmed screen, closed by its close
// button, a tap outside the card or Escape.
std::unique_ptr<AdService> MakeLocalAdService(LocalAdOptions options = {});

}  // namespace core
