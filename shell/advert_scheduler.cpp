// The advert scheduler of the boot object: the boot calls, the per-frame step
// that serves the screens' requests one at a time, and the advertising
// service's events, which only ever reach the log.

#include <utility>

#include "platform/core/engine.h"
#include "platform/core/statics.h"
#include "shell/start_script.h"

namespace tessera {

std::string StartScript::AD_BANNER_ID;
std::string StartScript::AD_INTER_ID;
std::string StartScript::configuredAppId_;

void StartScript::UseAdvertIds(std::string appId, std::string bannerId, std::string interstitialId) {
  configuredAppId_ = std::move(appId);
  AD_BANNER_ID = std::move(bannerId);
  AD_INTER_ID = std::move(interstitialId);
}

void StartScript::ResetStatics() { UseAdvertIds("", "", ""); }

// ------------------------------------------------------------ boot

void StartScript::StartAdverts() {
  if (core::AdService* ads = engine().adverts()) {
    ads->SetAppPauseOnBackground(true);
    ads->Initialize(APP_ID);
  }
  // Runs without a service too: RequestBanner tests for one itself and sets BannerViewExistFlag
  // either way.
  RequestBanner();
}

void StartScript::OnDestroy() {
  // The event handlers set on both adverts capture this script, so the adverts are destroyed
  // together with it.
  DestroyBanner();
  DestroyInterstitial();
}

// ------------------------------------------------------------ frame step

void StartScript::HideUnwantedBanner() {
  // kCloseBanner only clears the flag; this is where the banner is really hidden.
  if (!BannerViewExistFlag && bannerView) bannerView->Hide();
}

// The first raised request in priority order, cleared; 0 when none is raised.
int StartScript::TakeRequest() {
  // The order of this table is the priority. With InterstitialShowFlag and BannerViewReloadFlag
  // both raised, the first call returns kShowInterstitial and the banner reload stays raised for a
  // later call.
  const std::pair<bool*, int> requests[] = {{&InterstitialShowFlag, kShowInterstitial},
                                            {&InterstitialReloadFlag, kReloadInterstitial},
                                            {&BannerViewReloadFlag, kReloadBanner},
                                            {&BannerViewCloseFlag, kCloseBanner}};
  for (const auto& [flag, state] : requests)
    if (*flag) {
      *flag = false;
      return state;
    }
  return 0;
}

// A small state machine: StepCount 0 is idle, and only then is a request taken. While a reload
// waits out its pause, new requests stay raised in their flags, and raising one twice still counts
// once.
void StartScript::UpdateAdverts() {
  if (StepCount == 0) StepCount = TakeRequest();
  // Counts down before the switch, so a pause set below loses its first frame time in the next
  // call, not in this one; it stops once below zero.
  if (StepTime >= 0) StepTime -= engine().deltaTime();
  switch (StepCount) {
    case kShowInterstitial:
      // The flag is already cleared, so when no interstitial is loaded the request ends with a log
      // line and is not tried again.
      ShowInterstitial();
      StepCount = 0;
      break;
    case kReloadInterstitial:
      // A reload takes two states: the old advert goes now, and the new one is requested by the
      // wait state once kReloadPause has run out.
      StepTime = kReloadPause;
      StepCount = kReloadInterstitialWait;
      DestroyInterstitial();
      engine().log().Write("Reload  Interstitial ");
      break;
    case kReloadInterstitialWait:
      if (StepTime > 0) break;
      StepCount = 0;
      RequestInterstitial();
      break;
    case kReloadBanner:
      StepTime = kReloadPause;
      StepCount = kReloadBannerWait;
      // The flag drops with the banner and rises again in RequestBanner; with no banner the pause
      // still runs and then one is requested.
      if (bannerView) {
        DestroyBanner();
        BannerViewExistFlag = false;
      }
      break;
    case kReloadBannerWait:
      if (StepTime > 0) break;
      StepCount = 0;
      RequestBanner();
      break;
    case kCloseBanner:
      // Not destroyed: the frame step hides it from the next frame on.
      StepTime = kReloadPause;
      StepCount = 0;
      BannerViewExistFlag = false;
      break;
    default:
      break;
  }
}

// ------------------------------------------------------------ requests

void StartScript::DestroyBanner() {
  // Callers need not check first: after the reset a further call does nothing.
  if (!bannerView) return;
  bannerView->Destroy();
  bannerView.reset();
}

void StartScript::DestroyInterstitial() {
  if (!interstitial) return;
  interstitial->Destroy();
  interstitial.reset();
}

void StartScript::RequestBanner() {
  DestroyBanner();
  core::AdService* ads = engine().adverts();
  if (ads) bannerView = ads->CreateBanner(AD_BANNER_ID, core::AdPosition::Top);
  if (bannerView) {
    // Handlers go in before Load so that no event of the loading is missed.
    bannerView->SetEvents({[this] { HandleAdLoaded(); },
                           [this](const std::string& message) { HandleAdFailedToLoad(message); },
                           [this] { HandleAdOpened(); }, [this] { HandleAdClosed(); },
                           [this] { HandleAdLeftApplication(); }});
    bannerView->Load(CreateAdRequest());
  }
  // Must be true by the next frame step, or HideUnwantedBanner would hide the new banner.
  BannerViewExistFlag = true;
  if (bannerView) bannerView->Show();
}

void StartScript::RequestInterstitial() {
  DestroyInterstitial();
  core::AdService* ads = engine().adverts();
  if (ads) interstitial = ads->CreateInterstitial(AD_INTER_ID);
  // Without a service interstitial stays null after DestroyInterstitial, and ShowInterstitial
  // later only logs.
  if (!interstitial) return;
  interstitial->SetEvents({[this] { HandleInterstitialLoaded(); },
                           [this](const std::string& message) { HandleInterstitialFailedToLoad(message); },
                           [this] { HandleInterstitialOpened(); }, [this] { HandleInterstitialClosed(); },
                           [this] { HandleInterstitialLeftApplication(); }});
  // Only loads; showing waits for a separate request, when IsLoaded is checked.
  interstitial->Load(CreateAdRequest());
}

void StartScript::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
  else engine().log().Write("Interstitial is not ready yet");
}

core::AdRequest StartScript::CreateAdRequest() {
  return core::AdRequestBuilder()
      .AddTestDevice("SIMULATOR")
      .AddTestDevice("")
      .AddKeyword("game")
      .SetGender(core::AdGender::Male)
      .SetBirthday(1985, 1, 1)
      .TagForChildDirectedTreatment(false)
      .AddExtra("color_bg", "9B30FF")
      .Build();
}

// ------------------------------------------------------------ events

void StartScript::HandleAdLoaded() { engine().log().Write("HandleAdLoaded event received"); }
void StartScript::HandleAdFailedToLoad(const std::string& message) {
  engine().log().Write("HandleFailedToReceiveAd event received with message: " + message);
}
void StartScript::HandleAdOpened() { engine().log().Write("HandleAdOpened event received"); }
void StartScript::HandleAdClosed() { engine().log().Write("HandleAdClosed event received"); }
void StartScript::HandleAdLeftApplication() { engine().log().Write("HandleAdLeftApplication event received"); }
void StartScript::HandleInterstitialLoaded() { engine().log().Write("HandleInterstitialLoaded event received"); }
void StartScript::HandleInterstitialFailedToLoad(const std::string& message) {
  engine().log().Write("HandleInterstitialFailedToLoad event received with message: " + message);
}
void StartScript::HandleInterstitialOpened() { engine().log().Write("HandleInterstitialOpened event received"); }
void StartScript::HandleInterstitialClosed() { engine().log().Write("HandleInterstitialClosed event received"); }
void StartScript::HandleInterstitialLeftApplication() {
  engine().log().Write("HandleInterstitialLeftApplication event received");
}

}  // namespace tessera

using tessera::StartScript;
TESSERA_REGISTER_STATICS(StartScript)
