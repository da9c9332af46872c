#pragma once
// Requests screens raise for the advert scheduler of the boot object. They live
// here, below the screens, so that any screen can raise them; the boot object
// derives from this struct, so StartScript::BannerViewReloadFlag names the same flag.

namespace tessera {

struct AdvertRequests {
  static bool InterstitialShowFlag;
  static bool InterstitialReloadFlag;
  static bool BannerViewReloadFlag;
  static bool BannerViewCloseFlag;

  static void ResetStatics();
};

}  // namespace tessera
