#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/adverts.h"
#include "platform/core/language.h"

namespace {

TEST(Language, LocaleCodesAndNamesMapToLanguageNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_SG", "ChineseSimplified"}, {"zh-Hans", "ChineseSimplified"},
      {"zh", "ChineseSimplified"},          {"zh_TW.UTF-8", "ChineseTraditional"}, {"zh_HK", "ChineseTraditional"},
      {"zh-Hant-TW", "ChineseTraditional"}, {"zh_Hant", "ChineseTraditional"}, {"Chinese", "Chinese"},
      {"chinese", "Chinese"},               {"ChineseTraditional", "ChineseTraditional"},
      {"en_US.UTF-8", "English"},           {"ja_JP.UTF-8", "Japanese"}, {"de_DE@euro", "German"},
      {"fr", "French"},                     {"xx_YY", "English"},         {"", "English"},
      {"z", "English"},
  };
  for (const auto& [locale, name] : cases) EXPECT_EQ(core::LanguageFromLocale(locale), name) << locale;
}

TEST(Language, DeviceLanguageReadsTheLocaleVariablesInGettextOrder) {
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* want;
  };
  const Case cases[] = {
      {nullptr, "zh_CN.UTF-8", nullptr, "en_US.UTF-8", "ChineseSimplified"},
      {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "Japanese"},
      {nullptr, nullptr, nullptr, "zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_TW:en", nullptr, nullptr, "en_US.UTF-8", "ChineseTraditional"},
      {"zh_TW", "C", nullptr, "zh_CN.UTF-8", "English"},  // the C locale turns translations off
      {nullptr, nullptr, nullptr, nullptr, "English"},
  };
  auto set = [](const char* name, const char* value) { value ? ::setenv(name, value, 1) : ::unsetenv(name); };
  for (const Case& c : cases) {
    set("LANGUAGE", c.language);
    set("LC_ALL", c.lcAll);
    set("LC_MESSAGES", c.lcMessages);
    set("LANG", c.lang);
    EXPECT_EQ(core::DeviceLanguage(), c.want) << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
                                              << (c.lang ? c.lang : "-");
  }
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(name);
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
