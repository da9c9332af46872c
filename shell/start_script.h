#pragma once
// The boot object: the first scene's only component. It survives every scene
// load, records the interface language, starts the advertising service with
// the first banner, and 0.75 s later opens the menu. Its frame step then runs
// the advert scheduler in every scene: screens raise the request flags, the
// scheduler serves one per idle frame, pausing briefly between destroying an
// advert and requesting its replacement.

#include <memory>
#include <string>

#include "platform/core/adverts.h"
#include "platform/core/component.h"
#include "progress/advert_requests.h"
#include "progress/boot_statics.h"

namespace tessera {

class StartScript : public core::Component, public AdvertRequests, public BootStatics {
 public:
  static constexpr float kBootDelay = 0.75f;

  // Scheduler states; 0 is idle.
  static constexpr int kShowInterstitial = 2000;
  static constexpr int kReloadInterstitial = 2100;
  static constexpr int kReloadInterstitialWait = 2101;
  static constexpr int kReloadBanner = 3100;
  static constexpr int kReloadBannerWait = 3101;
  static constexpr int kCloseBanner = 3200;
  static constexpr float kReloadPause = 0.1f;

  // The advertising ids, from the settings file (UseAdvertIds); empty until then.
  static std::string AD_BANNER_ID;
  static std::string AD_INTER_ID;
  std::string APP_ID = configuredAppId_;

  float StartTime = kBootDelay;
  std::unique_ptr<core::BannerAd> bannerView;
  std::unique_ptr<core::InterstitialAd> interstitial;
  bool BannerViewExistFlag = false;
  int StepCount = 0;
  float StepTime = 0;

  static void UseAdvertIds(std::string appId, std::string bannerId, std::string interstitialId);
  static void ResetStatics();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;
  // The boot countdown, a raised advert request or the scheduler's pause.
  float NextChangeIn() const override;

  // Opens the main menu; called once, by the boot countdown.
  void Start1();

  // The language names a device reports, as the menu tests them: both
  // Chinese scripts are "Chinese", every other name stays as it is.
  static std::string InterfaceLanguage(const std::string& deviceLanguage);

  void RequestBanner();
  void RequestInterstitial();
  void ShowInterstitial();
  static core::AdRequest CreateAdRequest();

  // The advertising service reports here; the handlers only log.
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();

 private:
  // The advert scheduler (advert_scheduler.cpp).
  void StartAdverts();
  void HideUnwantedBanner();
  void UpdateAdverts();
  int TakeRequest();
  void DestroyBanner();
  void DestroyInterstitial();

  static std::string configuredAppId_;
};

}  // namespace tessera
