#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/adverts.h"
#include "platform/core/language.h"

namespace {

TEST(Language, LocaleCodesAndNamesMapToLanguageNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"zh_CN.UTF-8", "Chinese"}, {"zh_TW", "Chinese"}, {"zh-Hans", "Chinese"}, {"Chinese", "Chinese"},
      {"chinese", "Chinese"},     {"en_US.UTF-8", "English"}, {"de_DE@euro", "German"}, {"fr", "French"},
      {"xx_YY", "English"},       {"", "English"},
  };
  for (const auto& [locale, name] : cases) EXPECT_EQ(core::LanguageFromLocale(locale), name) << locale;
}

TEST(Language, DeviceLanguageReadsLcAllBeforeLang) {
  ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
  ::setenv("LANG", "en_US.UTF-8", 1);
  EXPECT_EQ(core::DeviceLanguage(), "Chinese");
  ::setenv("LC_ALL", "C", 1);
  ::unsetenv("LC_MESSAGES");
  EXPECT_EQ(core::DeviceLanguage(), "English") << "the C locale says nothing; LANG decides";
  ::unsetenv("LC_ALL");
}

TEST(Adverts, LocalBackendLoadsAfterItsDelayAndReportsEvents) {
  auto service = core::MakeLocalAdService(0.5f);
  service->Initialize("tessera-local-app");
  std::vector<std::string> events;
  auto banner = service->CreateBanner("banner-unit", core::AdPosition::Top);
  banner->SetEvents({[&] { events.push_back("banner loaded"); }, [&](const std::string& m) { events.push_back("banner failed: " + m); },
                     nullptr, nullptr, nullptr});
  const core::AdRequest request = core::AdRequestBuilder()
                                      .AddTestDevice("SIMULATOR")
                                      .AddKeyword("game")
                                      .SetGender(core::AdGender::Male)
                                      .SetBirthday(1985, 1, 1)
                                      .TagForChildDirectedTreatment(false)
                                      .AddExtra("color_bg", "9B30FF")
                                      .Build();
  EXPECT_EQ(request.extras.front().second, "9B30FF");
  banner->Load(request);
  banner->Show();
  service->Update(0.4f);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(service->bannerVisible()) << "nothing to show before it loaded";
  service->Update(0.2f);
  EXPECT_EQ(events, std::vector<std::string>{"banner loaded"});
  EXPECT_TRUE(service->bannerVisible());
  banner->Hide();
  EXPECT_FALSE(service->bannerVisible());

  auto interstitial = service->CreateInterstitial("");
  interstitial->SetEvents({nullptr, [&](const std::string& m) { events.push_back("inter failed: " + m); }, nullptr,
                           nullptr, nullptr});
  interstitial->Load(request);
  service->Update(1.0f);
  EXPECT_EQ(events.back(), "inter failed: No ad unit id configured");
  EXPECT_FALSE(interstitial->IsLoaded());
  interstitial->Show();
  EXPECT_FALSE(service->interstitialShowing());

  auto good = service->CreateInterstitial("inter-unit");
  good->SetEvents({nullptr, nullptr, [&] { events.push_back("opening"); }, [&] { events.push_back("closed"); }, nullptr});
  good->Load(request);
  service->Update(1.0f);
  ASSERT_TRUE(good->IsLoaded());
  good->Show();
  EXPECT_TRUE(service->interstitialShowing());
  service->CloseInterstitial();
  EXPECT_EQ(events, (std::vector<std::string>{"banner loaded", "inter failed: No ad unit id configured", "opening", "closed"}));
  good->Destroy();
  EXPECT_FALSE(good->IsLoaded());
}

}  // namespace
