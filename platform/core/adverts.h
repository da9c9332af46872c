#pragma once
// The advertising service: a top banner and full-screen interstitials. The
// local backend needs no network: it "loads" house adverts after a short delay
// and reports the same events a network SDK would.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace core {

enum class AdGender { Unknown, Male, Female };

struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  AdGender gender = AdGender::Unknown;
  int birthYear = 0, birthMonth = 0, birthDay = 0;  // 0: not set
  bool childDirectedSet = false;
  bool childDirected = false;
  std::vector<std::pair<std::string, std::string>> extras;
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

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void SetAppPauseOnBackground(bool pause) = 0;
  virtual void Initialize(const std::string& appId) = 0;
  // Full-width adaptive banner.
  virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  // Delivers due events; the engine calls it once a frame.
  virtual void Update(float dt) = 0;

  // What a backend shows, for the renderer.
  virtual bool bannerVisible() const = 0;
  virtual bool interstitialShowing() const = 0;
  // The player dismisses a showing interstitial.
  virtual void CloseInterstitial() = 0;
};

// Local house-advert backend: a banner loads after loadDelay seconds, an
// interstitial too; an empty ad unit id fails to load with a message.
std::unique_ptr<AdService> MakeLocalAdService(float loadDelay = 0.5f);

}  // namespace core
