#pragma once
// The boot object: the first scene's only component. It survives every scene
// load, records the interface language, starts the advertising service with
// the first banner, and 0.75 s later opens the menu. Its frame step then runs
// the advert scheduler in every scene.

#include "platform/core/component.h"
#include "progress/advert_requests.h"
#include "progress/boot_statics.h"

namespace tessera {

class StartScript : public core::Component, public AdvertRequests, public BootStatics {
 public:
  static constexpr float kBootDelay = 0.75f;

  float StartTime = kBootDelay;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  // Opens the main menu; called once, by the boot countdown.
  void Start1();

  // The language names a device reports, as the menu tests them: both
  // Chinese scripts are "Chinese", every other name stays as it is.
  static std::string InterfaceLanguage(const std::string& deviceLanguage);

 private:
  // The advert scheduler (advert_scheduler.cpp).
  void StartAdverts();
  void UpdateAdverts();
};

}  // namespace tessera
