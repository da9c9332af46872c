// The advert scheduler of the boot object, frame by frame, on an advertising
// service that writes every call into the engine log, so calls and the
// scheduler's own lines read as one journal in the order they happened.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/adverts.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "shell/start_script.h"
#include "tests/support/headless.h"

namespace {

using tessera::StartScript;
using Lines = std::vector<std::string>;

// What one advert received, kept by the service after the scheduler lets it go.
struct FakeAd {
  // The handlers the scheduler attached, kept so that a test can fire them itself.
  core::AdEvents events;
  core::AdRequest request;
  // Set by hand in a test. Load does not touch it, so an interstitial stays unready until a test
  // says otherwise.
  bool loaded = false;
};

// Stands in for the advertising service. Each create call makes a FakeAd held twice, by the list
// here and by the handle returned to the scheduler, so its request and events can still be read
// once the handle is gone. Calls on the service and its handles all end in Write, which puts them
// into the same log as the scheduler's own lines.
class FakeAds : public core::AdService {
 public:
  explicit FakeAds(core::Log& log) : log_(log) {}

  void SetAppPauseOnBackground(bool pause) override { Write(pause ? "pause on background" : "no pause on background"); }
  void Initialize(const std::string& appId) override { Write("initialise " + appId); }
  std::unique_ptr<core::BannerAd> CreateBanner(const std::string& unit, core::AdPosition position) override {
    Write("banner create " + unit + (position == core::AdPosition::Top ? " top" : " bottom"));
    banners.push_back(std::make_shared<FakeAd>());
    return std::make_unique<Banner>(*this, banners.back());
  }
  std::unique_ptr<core::InterstitialAd> CreateInterstitial(const std::string& unit) override {
    Write("inter create " + unit);
    interstitials.push_back(std::make_shared<FakeAd>());
    return std::make_unique<Interstitial>(*this, interstitials.back());
  }

  // Entries are only added, in order of creation, so the size counts the adverts ever made and
  // back() is the newest.
  std::vector<std::shared_ptr<FakeAd>> banners, interstitials;

 private:
  // The prefix tells service calls from the lines the scheduler writes itself.
  void Write(const std::string& call) { log_.Write("ads: " + call); }

  // The part banners and interstitials share, written once over either interface. The kind only
  // names the advert in the journal.
  template <class Interface>
  struct Ad : Interface {
    Ad(FakeAds& ads, std::shared_ptr<FakeAd> state, const char* kind) : ads_(ads), state_(std::move(state)), kind_(kind) {}
    void SetEvents(core::AdEvents events) override {
      state_->events = std::move(events);
      Call("events");
    }
    void Load(const core::AdRequest& request) override {
      state_->request = request;
      Call("load");
    }
    // Writes the call and changes nothing else, so the recorded state stays readable.
    void Destroy() override { Call("destroy"); }
    void Call(const char* what) { ads_.Write(std::string(kind_) + " " + what); }
    FakeAds& ads_;
    std::shared_ptr<FakeAd> state_;
    const char* kind_;
  };
  struct Banner : Ad<core::BannerAd> {
    Banner(FakeAds& ads, std::shared_ptr<FakeAd> state) : Ad(ads, std::move(state), "banner") {}
    void Show() override { Call("show"); }
    void Hide() override { Call("hide"); }
  };
  struct Interstitial : Ad<core::InterstitialAd> {
    Interstitial(FakeAds& ads, std::shared_ptr<FakeAd> state) : Ad(ads, std::move(state), "inter") {}
    bool IsLoaded() const override { return state_->loaded; }
    void Show() override { Call("show"); }
  };

  core::Log& log_;
};

// A boot object on the fake service, booted: its first banner requested.
struct Scheduler {
  // Without a service the ads pointer stays null, so such a test can look only at the journal and
  // the boot object.
  explicit Scheduler(bool withService = true) {
    if (withService) {
      auto service = std::make_unique<FakeAds>(h.log());
      // Taken before the move, since the engine owns the service from the next line on.
      ads = service.get();
      h.engine().SetAdverts(std::move(service));
    }
    // Must come before the first frame, which already uses the application and banner ids.
    StartScript::UseAdvertIds("app-id", "banner-id", "inter-id");
    boot = &h.engine().CreateObject("StartScript").AddComponent<StartScript>();
    boot->StartTime = 0;  // no menu to open here
    booted = Frame();
  }
  // One frame; the journal lines it wrote.
  Lines Frame() {
    // The log keeps growing, so remembering its length here lets the lines of this one frame be
    // cut out after the step.
    const std::size_t before = h.log().captured().size();
    h.Step();
    const Lines& all = h.log().captured();
    return Lines(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }
  // Frames until the scheduler is idle with nothing raised; every line on the way.
  Lines UntilIdle() {
    Lines lines;
    // The limit turns a scheduler that is stuck into a failed test rather than an endless one.
    for (int i = 0; i < 600; ++i) {
      for (std::string& line : Frame()) lines.push_back(std::move(line));
      // A step count of 0 is not enough, because the scheduler passes through 0 between two
      // requests while another flag still waits.
      if (boot->StepCount == 0 && !StartScript::InterstitialShowFlag && !StartScript::InterstitialReloadFlag &&
          !StartScript::BannerViewReloadFlag && !StartScript::BannerViewCloseFlag)
        return lines;
    }
    // Records the failure and goes on, because the fatal form cannot be used in a function that
    // returns a value.
    ADD_FAILURE() << "the scheduler never came back to idle";
    return lines;
  }
  testing_support::Headless h;
  FakeAds* ads = nullptr;
  StartScript* boot = nullptr;
  Lines booted;
};

// The order counts: handlers are attached before the load that may call them.
const Lines kNewBanner{"ads: banner create banner-id top", "ads: banner events", "ads: banner load", "ads: banner show"};
// Has no show, which waits for InterstitialShowFlag.
const Lines kNewInterstitial{"ads: inter create inter-id", "ads: inter events", "ads: inter load"};

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(AdvertScheduler, BootStartsTheServiceAndRequestsABannerWithTheSevenSettings) {
  Scheduler s;
  // The background setting has to reach the service before it is initialised, and all of this
  // happens within the first frame.
  EXPECT_EQ(s.booted, Join({{"ads: pause on background", "ads: initialise app-id"}, kNewBanner}));
  EXPECT_TRUE(s.boot->BannerViewExistFlag);
  EXPECT_EQ(s.boot->StepCount, 0);

  core::AdRequest want;
  want.testDevices = {"SIMULATOR", ""};
  want.keywords = {"game"};
  want.gender = core::AdGender::Male;
  want.birthYear = 1985, want.birthMonth = 1, want.birthDay = 1;
  want.childDirectedSet = true, want.childDirected = false;
  want.extras = {{"color_bg", "9B30FF"}};
  // Must stop the test on failure, since the next line indexes the list.
  ASSERT_EQ(s.ads->banners.size(), 1u);
  EXPECT_EQ(s.ads->banners[0]->request, want);
  s.UntilIdle();
  StartScript::InterstitialReloadFlag = true;
  s.UntilIdle();
  ASSERT_EQ(s.ads->interstitials.size(), 1u);
  EXPECT_EQ(s.ads->interstitials[0]->request, want) << "every request is built the same way";
}

TEST(AdvertScheduler, FlagsRaisedTogetherAreServedOnePerIdleFrameInPriorityOrder) {
  Scheduler s;
  // Raised here in the reverse of the order in which they are served: show, interstitial reload,
  // banner reload, close. The order of raising therefore has no influence.
  StartScript::BannerViewCloseFlag = StartScript::BannerViewReloadFlag = true;
  StartScript::InterstitialReloadFlag = StartScript::InterstitialShowFlag = true;

  EXPECT_EQ(s.Frame(), Lines{"Interstitial is not ready yet"}) << "nothing held: no show";
  EXPECT_FALSE(StartScript::InterstitialShowFlag);
  EXPECT_TRUE(StartScript::InterstitialReloadFlag);
  // Only the first frame of the reload. The interstitial is created later, so its lines appear in
  // the rest below.
  EXPECT_EQ(s.Frame(), Lines{"Reload  Interstitial "}) << "nothing held: no destroy";
  EXPECT_FALSE(StartScript::InterstitialReloadFlag);
  EXPECT_TRUE(StartScript::BannerViewReloadFlag) << "waits while the scheduler is busy";

  const Lines rest = s.UntilIdle();
  // The close leaves no line of its own, as it only clears BannerViewExistFlag. The hide call
  // follows in the next frame.
  EXPECT_EQ(rest, Join({kNewInterstitial, {"ads: banner destroy"}, kNewBanner}));
  EXPECT_FALSE(s.boot->BannerViewExistFlag) << "the close came last";
  EXPECT_EQ(s.Frame(), Lines{"ads: banner hide"});
}

TEST(AdvertScheduler, ShowAndCloseTogetherShowFirstThenHideTheBannerUntilTheNextReload) {
  Scheduler s;
  StartScript::InterstitialReloadFlag = true;
  s.UntilIdle();
  // Without this the show would end in the "not ready" line, as in the test before.
  s.ads->interstitials.back()->loaded = true;

  StartScript::InterstitialShowFlag = StartScript::BannerViewCloseFlag = true;
  EXPECT_EQ(s.Frame(), Lines{"ads: inter show"});
  EXPECT_TRUE(s.boot->BannerViewExistFlag);
  // The show used the first frame, so the close is served in this one and the hide begins in the
  // one after.
  EXPECT_EQ(s.Frame(), Lines{}) << "marked hidden, not yet hidden";
  EXPECT_FALSE(s.boot->BannerViewExistFlag);
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(s.Frame(), Lines{"ads: banner hide"}) << "hidden on every frame";

  StartScript::BannerViewReloadFlag = true;
  const Lines reload = s.UntilIdle();
  // The frame that picks up the reload still hides the old banner. It is destroyed one frame
  // later, which is why the comparison below skips the first line.
  EXPECT_EQ(reload.front(), "ads: banner hide") << "the reload takes over in the frame after the hide";
  EXPECT_EQ(Lines(reload.begin() + 1, reload.end()), Join({{"ads: banner destroy"}, kNewBanner}));
  EXPECT_EQ(s.Frame(), Lines{}) << "the new banner stays shown";
}

TEST(AdvertScheduler, AReloadRaisedDuringAReloadsPauseIsServedAfterIt) {
  Scheduler s;
  StartScript::BannerViewReloadFlag = true;
  EXPECT_EQ(s.Frame(), Lines{"ads: banner destroy"});
  EXPECT_FALSE(s.boot->BannerViewExistFlag);
  int paused = 0;
  // Raised again after the first reload has cleared it, while that reload waits between destroying
  // the old banner and creating the new one.
  StartScript::BannerViewReloadFlag = true;
  Lines lines = s.Frame();
  // Counts the silent frames. The loop ends with the first frame that writes something, which must
  // be the new banner.
  for (; lines.empty(); lines = s.Frame()) ++paused;
  EXPECT_EQ(lines, kNewBanner);
  // The creating frame belongs to the pause too, hence the added one. With a step of 0.02 s, four
  // silent frames and that one make 0.1 s. The small allowance absorbs float rounding.
  EXPECT_GE(static_cast<float>(paused + 1) * s.h.dt(), StartScript::kReloadPause - 1e-4f) << "a pause of 0.1 s";
  EXPECT_TRUE(StartScript::BannerViewReloadFlag) << "still waiting";
  // The flag raised during the pause was not lost: it brings a second full reload.
  EXPECT_EQ(s.UntilIdle(), Join({{"ads: banner destroy"}, kNewBanner}));
  EXPECT_EQ(s.ads->banners.size(), 3u) << "the boot banner, replaced twice";
  EXPECT_TRUE(s.boot->BannerViewExistFlag);
}

TEST(AdvertScheduler, AnInterstitialThatHasNotLoadedIsSkippedAndAReloadDestroysTheOldOne) {
  Scheduler s;
  StartScript::InterstitialReloadFlag = true;
  s.UntilIdle();
  StartScript::InterstitialShowFlag = true;
  EXPECT_EQ(s.Frame(), Lines{"Interstitial is not ready yet"});
  StartScript::InterstitialReloadFlag = true;
  // This time an interstitial is held, so its destroy comes before the reload line.
  EXPECT_EQ(s.UntilIdle(), Join({{"ads: inter destroy", "Reload  Interstitial "}, kNewInterstitial}));
}

TEST(AdvertScheduler, WithoutAServiceNothingIsHeldAndEveryRequestIsStillServed) {
  Scheduler s(false);
  StartScript::BannerViewCloseFlag = StartScript::BannerViewReloadFlag = true;
  StartScript::InterstitialReloadFlag = StartScript::InterstitialShowFlag = true;
  // Only the scheduler's own two lines remain, as the banner requests write nothing without a
  // service. The extra parentheses keep the macro from splitting the list at its comma.
  EXPECT_EQ(s.UntilIdle(), (Lines{"Interstitial is not ready yet", "Reload  Interstitial "}));
  EXPECT_EQ(s.boot->bannerView, nullptr);
  EXPECT_EQ(s.boot->interstitial, nullptr);
}

TEST(AdvertScheduler, EveryEventOfTheServiceWritesItsLine) {
  Scheduler s;
  StartScript::InterstitialReloadFlag = true;
  s.UntilIdle();
  // These refer to the recorded state, not to the scheduler's handles.
  const core::AdEvents& banner = s.ads->banners.back()->events;
  const core::AdEvents& inter = s.ads->interstitials.back()->events;
  const struct {
    // The two failure handlers take a message, so they are wrapped to fit the same call without
    // arguments.
    std::function<void()> fire;
    const char* line;
  } cases[] = {
      {banner.loaded, "HandleAdLoaded event received"},
      {[&] { banner.failedToLoad("no fill"); }, "HandleFailedToReceiveAd event received with message: no fill"},
      {banner.opening, "HandleAdOpened event received"},
      {banner.closed, "HandleAdClosed event received"},
      {banner.leftApplication, "HandleAdLeftApplication event received"},
      {inter.loaded, "HandleInterstitialLoaded event received"},
      {[&] { inter.failedToLoad("timeout"); }, "HandleInterstitialFailedToLoad event received with message: timeout"},
      {inter.opening, "HandleInterstitialOpened event received"},
      {inter.closed, "HandleInterstitialClosed event received"},
      {inter.leftApplication, "HandleInterstitialLeftApplication event received"},
  };
  for (const auto& c : cases) {
    // Calling an empty function would throw, so a handler that was not attached is reported by its
    // line first.
    ASSERT_TRUE(c.fire) << c.line;
    c.fire();
    // No frame runs in between, so the handler itself must write the line at once.
    EXPECT_EQ(s.h.log().captured().back(), c.line);
  }
  EXPECT_EQ(s.boot->StepCount, 0) << "events touch no scheduler state";
  EXPECT_TRUE(s.boot->BannerViewExistFlag);
}

}  // namespace
