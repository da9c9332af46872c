/*
 * Runs the boot object's life: OnCreate makes it outlast scene loads and sets the language,
 * OnStart starts the adverts, and OnFrame counts down to the menu between two advert steps.
 * NextChangeIn reports how long nothing will change by itself, with 0 for work due at once.
 */
#include "shell/start_script.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "progress/scene_names.h"

namespace tessera {

std::string StartScript::InterfaceLanguage(const std::string& deviceLanguage) {
  if (deviceLanguage == "ChineseTraditional" || deviceLanguage == "ChineseSimplified") return kChineseLanguage;
  return deviceLanguage;
}

void StartScript::OnCreate() {
  engine().KeepAcrossLoads(&gameObject());
  Langauge = InterfaceLanguage(engine().language());
}

void StartScript::OnStart() { StartAdverts(); }

void StartScript::OnFrame() {
  HideUnwantedBanner();
  // Once the countdown has passed zero this test fails, so Start1 runs a single time.
  if (StartTime > 0) {
    StartTime -= engine().deltaTime();
    if (StartTime <= 0) Start1();
  }
  UpdateAdverts();
}

float StartScript::NextChangeIn() const {
  if (InterstitialShowFlag || InterstitialReloadFlag || BannerViewReloadFlag || BannerViewCloseFlag) return 0;
  const bool pausing = StepCount == kReloadInterstitialWait || StepCount == kReloadBannerWait;
  if (StepCount != 0 && !pausing) return 0;
  float next = StartTime > 0 ? StartTime : kNoTimedChange;
  // With StartTime 0.5 and StepTime 0.1 the answer is 0.1; a negative StepTime is ignored.
  if (StepTime >= 0) next = std::min(next, StepTime);
  return next;
}

void StartScript::Start1() { engine().LoadScene(scenes::kMenu); }

}  // namespace tessera
