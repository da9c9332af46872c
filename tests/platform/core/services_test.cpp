/*
 * Two services are checked here: the choice of a language name from locale strings or environment
 * variables, and the local advert service. The advert tests go through LocalAds, which sets up the
 * service and records its events as text. An advert is created, given its events and loaded, and
 * only Update, which passes time, completes the load. After that DrawList tells what would be on
 * screen, while HandleInput takes presses away from the game once Input::BeginFrame has prepared
 * them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/adverts.h"
#include "platform/core/input.h"
#include "platform/core/language.h"

namespace {

TEST(Language, LocaleCodesAndNamesMapToLanguageNames) {
  // For Chinese the region or script decides: CN, SG and Hans give Simplified, TW, HK and Hant
  // give Traditional, and a bare zh counts as Simplified. Underscore and hyphen both separate, and
  // an encoding or @ suffix is ignored. Full names pass through, so "Chinese" stays as it is. An
  // unknown, empty or one-letter code falls back to English.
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
  // A null means the variable is unset. LANGUAGE may hold a list separated by colons, whose first
  // entry wins: "zh_TW:en" gives Traditional Chinese although LANG says en_US.
  const Case cases[] = {
      {nullptr, "zh_CN.UTF-8", nullptr, "en_US.UTF-8", "ChineseSimplified"},
      {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "Japanese"},
      {nullptr, nullptr, nullptr, "zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_TW:en", nullptr, nullptr, "en_US.UTF-8", "ChineseTraditional"},
      {"zh_TW", "C", nullptr, "zh_CN.UTF-8", "English"},  // the C locale turns translations off
      {nullptr, nullptr, nullptr, nullptr, "English"},
  };
  // Null must remove the variable rather than set it to an empty string. The final 1 overwrites
  // the value left by the row before.
  auto set = [](const char* name, const char* value) { value ? ::setenv(name, value, 1) : ::unsetenv(name); };
  for (const Case& c : cases) {
    set("LANGUAGE", c.language);
    set("LC_ALL", c.lcAll);
    set("LC_MESSAGES", c.lcMessages);
    set("LANG", c.lang);
    EXPECT_EQ(core::DeviceLanguage(), c.want) << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
                                              << (c.lang ? c.lang : "-");
  }
  // The environment belongs to the whole process, so the last row's values would otherwise reach
  // later tests.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(name);
}

// A local backend with two banners and one card, and the events it reports.
struct LocalAds {
  explicit LocalAds(bool enabled = true) {
    core::LocalAdOptions options;
    options.enabled = enabled;
    // Two banners are needed to see them take turns. Each entry gives a sprite name, the size of
    // the art, a colour and a label.
    options.banners = {{"Ads/One", {1280, 120}, {1, 0, 0, 1}, "one"}, {"Ads/Two", {1280, 120}, {0, 1, 0, 1}, "two"}};
    options.cards = {{"Ads/Card", {720, 1080}, {0, 0, 1, 1}, "card"}};
    options.close = {"Ads/Close", {96, 96}, {1, 1, 1, 1}, "X"};
    options.closePressed = {"Ads/ClosePressed", {96, 96}, {1, 1, 1, 1}, "X"};
    service = core::MakeLocalAdService(options);
    // With this option on, an open card makes HoldsScreen true, which most card tests rely on.
    service->SetAppPauseOnBackground(true);
    service->Initialize("app");
  }
  // Builds handlers that append "who event" to events, so one list shows the order across several
  // adverts. They keep a pointer to this object, which therefore has to stay in place and outlive
  // the adverts using them. The last handler is left null and records nothing.
  core::AdEvents Record(const std::string& who) {
    return {[=, this] { events.push_back(who + " loaded"); }, [=, this](const std::string& m) { events.push_back(who + " failed: " + m); },
            [=, this] { events.push_back(who + " opening"); }, [=, this] { events.push_back(who + " closed"); }, nullptr};
  }
  // Returns a card that is ready to show. The 1.1 seconds passed to Update are enough for its load
  // to finish, so "card loaded" is already in events.
  std::unique_ptr<core::InterstitialAd> LoadedCard() {
    auto card = service->CreateInterstitial("inter-unit");
    card->SetEvents(Record("card"));
    card->Load({});
    service->Update(1.1f);
    return card;
  }
  // Lists sprite names in drawing order. An item drawn without a sprite, such as the area behind a
  // card, appears as an empty string.
  std::vector<std::string> Sprites() const {
    std::vector<std::string> sprites;
    for (const auto& item : service->DrawList(screen)) sprites.push_back(item.sprite);
    return sprites;
  }
  // One frame of input as the engine hands it to the adverts.
  void Frame(core::Input& input) {
    // BeginFrame has to come first, because it turns the queued finger and key events into this
    // frame's input, which the service then claims from.
    input.BeginFrame();
    service->HandleInput(input, screen);
  }
  core::vec2 screen{1280, 720};
  std::unique_ptr<core::AdService> service;
  std::vector<std::string> events;
};

TEST(Adverts, BannersLoadAfterTheirDelayAndShowAsAStripAcrossTheTop) {
  LocalAds ads;
  auto banner = ads.service->CreateBanner("banner-unit", core::AdPosition::Top);
  banner->SetEvents(ads.Record("banner"));
  banner->Load({});
  // Showing before the load has finished is allowed: the request is remembered, and the banner
  // appears once it has loaded.
  banner->Show();
  ads.service->Update(0.4f);
  EXPECT_TRUE(ads.events.empty());
  EXPECT_TRUE(ads.Sprites().empty()) << "nothing to show before it loaded";
  // The two updates add up to 0.6 seconds. The load is still pending at 0.4, so the banner's delay
  // lies between them.
  ads.service->Update(0.2f);
  EXPECT_EQ(ads.events, std::vector<std::string>{"banner loaded"});

  const auto items = ads.service->DrawList(ads.screen);
  ASSERT_EQ(items.size(), 2u);
  // The shorter side is 720, and 720 / 9 = 80. Heights count upward from the bottom, so the top
  // strip starts at 720 - 80 = 640.
  EXPECT_EQ(items[0].rect, core::vec4(0, 640, 1280, 80)) << "full width, a ninth of the shorter side, at the top";
  EXPECT_EQ(items[1].sprite, "Ads/One");
  // Art of 1280 x 120 scaled to a height of 80 is 1280 * 80 / 120 = 853.3 wide, which leaves it
  // starting at 213.3.
  EXPECT_LT(glm::distance(items[1].rect, core::vec4(640 - 1280 / 3.0f, 640, 2560 / 3.0f, 80)), 0.01f)
      << "the art keeps its shape, centred";
  EXPECT_EQ(items[1].label, "one");
  EXPECT_EQ(core::LocalBannerRect({1080, 1920}, core::AdPosition::Top), core::vec4(0, 1800, 1080, 120));

  banner->Hide();
  EXPECT_TRUE(ads.Sprites().empty());
  banner->Destroy();
  auto next = ads.service->CreateBanner("banner-unit", core::AdPosition::Top);
  next->Load({});
  next->Show();
  ads.service->Update(0.6f);
  EXPECT_EQ(ads.Sprites(), (std::vector<std::string>{"", "Ads/Two"})) << "house banners take turns";
}

TEST(Adverts, LoadsFailWithAMessageWhenSwitchedOffOrMisconfigured) {
  struct Case {
    bool enabled;
    bool initialised;
    const char* unit;
    std::string message;
  };
  // Each row breaks one condition only, so the expected message does not depend on which check
  // comes first.
  const Case cases[] = {{false, true, "unit", core::kAdvertsSwitchedOff},
                        {true, true, "", "No ad unit id configured"},
                        {true, false, "unit", "Advertising is not initialised"}};
  for (const Case& c : cases) {
    LocalAds ads(c.enabled);
    // An empty app id undoes the initialisation already made by the LocalAds constructor.
    if (!c.initialised) ads.service->Initialize("");
    auto banner = ads.service->CreateBanner(c.unit, core::AdPosition::Top);
    banner->SetEvents(ads.Record("banner"));
    auto card = ads.service->CreateInterstitial(c.unit);
    card->SetEvents(ads.Record("card"));
    banner->Load({});
    banner->Show();
    card->Load({});
    ads.service->Update(1.1f);
    EXPECT_EQ(ads.events, (std::vector<std::string>{"banner failed: " + c.message, "card failed: " + c.message}));
    EXPECT_FALSE(card->IsLoaded());
    // Showing a card whose load failed must neither draw anything nor hold the screen, or the game
    // would wait for a card that cannot be closed.
    card->Show();
    EXPECT_TRUE(ads.Sprites().empty()) << c.message;
    EXPECT_FALSE(ads.service->HoldsScreen());
  }
}

TEST(Adverts, AnOpenCardTakesEveryPressAndClosesByItsButtonOutsideOrEscape) {
  // The card of 720 x 1080 fitted into 90 % of 1280 x 720: 432 x 648 at (424, 36);
  // its close button 57.6 px square in the top-right corner.
  const core::vec2 close{424 + 432 - 57.6f * 1.25f + 28.8f, 36 + 648 - 57.6f * 1.25f + 28.8f};
  // The close point works out to (812.8, 640.8), the middle of the button. onCard lies inside the
  // card but clear of that button, and outside lies left of the card's edge at 424.
  const core::vec2 onCard{640, 200}, outside{100, 360};
  struct Case {
    const char* name;
    std::vector<core::vec2> press;  // down at the first point, up at the last
    bool escape;
    bool closes;
  };
  // A press closes the card only if it goes down and comes up on the same closing place. Sliding
  // off the button, or from outside onto the card, cancels it.
  const Case cases[] = {{"close button", {close, close}, false, true},
                        {"outside the card", {outside, outside}, false, true},
                        {"Escape", {}, true, true},
                        {"on the card", {onCard, onCard}, false, false},
                        {"slid off the close button", {close, onCard}, false, false},
                        {"from outside onto the card", {outside, onCard}, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalAds ads;
    auto card = ads.LoadedCard();
    ASSERT_TRUE(card->IsLoaded());
    card->Show();
    EXPECT_FALSE(card->IsLoaded()) << "one showing per load";
    EXPECT_TRUE(ads.service->HoldsScreen());
    EXPECT_EQ(ads.Sprites(), (std::vector<std::string>{"", "Ads/Card", "Ads/Close"}));

    core::Input input;
    if (c.escape) input.KeyDown(core::Key::Escape);
    if (!c.press.empty()) input.FingerDown(0, c.press.front());
    ads.Frame(input);
    EXPECT_TRUE(input.touches().empty()) << "the press is the card's";
    if (!c.press.empty()) {
      // The pressed picture appears only if the finger went down on the close button itself.
      EXPECT_EQ(ads.Sprites().back(), c.press.front() == close ? "Ads/ClosePressed" : "Ads/Close");
      // The move and the release are queued for the same frame, so the release has to be judged at
      // the new position, not where the finger went down.
      input.FingerMove(0, c.press.back());
      input.FingerUp(0);
      ads.Frame(input);
    }
    EXPECT_EQ(ads.service->HoldsScreen(), !c.closes);
    const std::vector<std::string> opened{"card loaded", "card opening"};
    std::vector<std::string> closed = opened;
    closed.push_back("card closed");
    EXPECT_EQ(ads.events, c.closes ? closed : opened);
  }
}

TEST(Adverts, TheGameWaitsForTheCardOnlyWithTheBackgroundPauseOption) {
  LocalAds ads;
  ads.service->SetAppPauseOnBackground(false);
  auto card = ads.LoadedCard();
  card->Show();
  EXPECT_FALSE(ads.service->HoldsScreen());
  EXPECT_EQ(ads.Sprites().size(), 3u) << "still shown";
  // Destroying a card while it is open also takes it off the screen.
  card->Destroy();
  EXPECT_TRUE(ads.Sprites().empty());
}

TEST(Adverts, TheBannerSwallowsPressesOnItAndNoOthers) {
  LocalAds ads;
  auto banner = ads.service->CreateBanner("banner-unit", core::AdPosition::Top);
  banner->Load({});
  banner->Show();
  ads.service->Update(0.6f);
  core::Input input;
  // The banner covers heights 640 to 720, so finger 0 at 700 lands on it and finger 1 at 600 falls
  // just below.
  input.FingerDown(0, {640, 700});
  input.FingerDown(1, {640, 600});
  ads.Frame(input);
  EXPECT_TRUE(input.Claimed(0));
  EXPECT_FALSE(input.Claimed(1));
  ASSERT_EQ(input.touchCount(), 1);
  // A claimed finger is left out of the touch list, so index 0 now holds finger 1. An index is not
  // a finger id.
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
}

}  // namespace
