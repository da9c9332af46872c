/*
 * Holds the request flags as plain statics, lowered at start, and registers their reset so that
 * the statics registry can lower them again without knowing this struct.
 */
#include "progress/advert_requests.h"

#include "platform/core/statics.h"

namespace tessera {

bool AdvertRequests::InterstitialShowFlag = false;
bool AdvertRequests::InterstitialReloadFlag = false;
bool AdvertRequests::BannerViewReloadFlag = false;
bool AdvertRequests::BannerViewCloseFlag = false;

void AdvertRequests::ResetStatics() {
  InterstitialShowFlag = false;
  InterstitialReloadFlag = false;
  BannerViewReloadFlag = false;
  BannerViewCloseFlag = false;
}

}  // namespace tessera

using tessera::AdvertRequests;
TESSERA_REGISTER_STATICS(AdvertRequests)
