/*
 * Drives the local ad service through simulated engine time and compares two records with expected
 * lists: the callbacks an ad raises and the calls the view receives. The fixture attaches the
 * service to its own engine, gives it a recording view and initializes it before each test body. A
 * test then loads an ad, runs the engine past the latency, and shows, clicks or closes. Answers
 * arrive while the engine runs, so a check placed before RunFor proves that nothing has come yet.
 */
#include "platform/services/LocalAdvertising.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace Toffola::Platform {
namespace {

// Records what the service puts on screen.
class RecordingView : public IAdvertisingView {
  public:
    void ShowCard(AdvertisingFormat format, const std::string& unitId) override {
        calls.push_back(std::string("card ") + AdvertisingFormatName(format) + " " + unitId);
    }
    void HideCard() override { calls.push_back("hide card"); }
    void SetBannerVisible(bool visible) override {
        calls.push_back(visible ? "banner on" : "banner off");
    }
    std::vector<std::string> calls;
};

// Every callback of one ad, in the order raised.
struct EventLog {
    // The handlers capture this and are not removed here, so the log must stay at its address and
    // the ad must raise nothing after the log is gone.
    explicit EventLog(IAdvertisingAd& ad) {
        auto& e = ad.events();
        e.loaded += [this] { seen.push_back("loaded"); };
        e.failedToLoad += [this](const std::string& why) { seen.push_back("failed: " + why); };
        e.opened += [this] { seen.push_back("opened"); };
        e.closed += [this] { seen.push_back("closed"); };
        e.rewarded += [this](const AdvertisingReward& r) {
            // The cast keeps the amount a whole number in the text, so the fixture's reward reads
            // "rewarded gems 10".
            seen.push_back("rewarded " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
        };
        e.leftApplication += [this] { seen.push_back("left"); };
    }
    std::vector<std::string> seen;
};

class LocalAdvertisingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ads_.AttachTo(engine_);
        ads_.SetView(&view_);
        ads_.Initialize("house-app");
    }
    using Seen = std::vector<std::string>;

    // Declared before the service, so it is destroyed after the service attached to it.
    Engine engine_;
    // The waits in the tests are built around these times: 0.4 s falls short of the latency and
    // 0.6 s passes it, while 1.0 s leaves the video unfinished and 2.1 s completes it.
    LocalAdvertising ads_{{.latencySeconds = 0.5,
                           .rewardedVideoSeconds = 2.0,
                           .rewardType = "gems",
                           .rewardAmount = 10}};
    RecordingView view_;
};

TEST_F(LocalAdvertisingTest, LoadAnswersAfterTheLatencyAsTheSettingsSay) {
    struct Case {
        const char* name;
        double fillRate;
        bool forceFail, neverAnswer;
        Seen expected;
    };
    // The second row keeps a fill rate of 1.0 to show that a forced failure overrides it.
    const Case cases[] = {
        {"fill", 1.0, false, false, {"loaded"}},
        {"forced failure", 1.0, true, false, {"failed: No fill"}},
        {"no fill at all", 0.0, false, false, {"failed: No fill"}},
        {"never answers", 1.0, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The service is shared by the cases, so each one writes all three settings and inherits
        // none from the row before.
        ads_.settings().fillRate = c.fillRate;
        ads_.settings().forceFail = c.forceFail;
        ads_.settings().neverAnswer = c.neverAnswer;
        auto ad = ads_.CreateInterstitial("unit-" + std::string(c.name));
        EventLog log(*ad);
        ad->Load();
        // The game freezes time while it waits for an interstitial: the latency runs on.
        Time::SetTimeScale(0.0f);
        engine_.RunFor(0.4);
        EXPECT_TRUE(log.seen.empty());
        // This makes 0.6 s in total, past the 0.5 s latency even though the time scale is zero.
        engine_.RunFor(0.2);
        EXPECT_EQ(log.seen, c.expected);
        EXPECT_EQ(ad->IsLoaded(), c.expected == Seen{"loaded"});
        // The long wait catches a second or late callback, above all in the case that must stay
        // silent.
        engine_.RunFor(10);
        EXPECT_EQ(log.seen, c.expected);
        // The time scale is global state and would otherwise stay frozen for the tests that
        // follow.
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(LocalAdvertisingTest, FillRateIsDrawnFromTheServicesOwnSeed) {
    ads_.settings().fillRate = 0.5;
    // With no latency a single frame is enough for each answer.
    ads_.settings().latencySeconds = 0;
    auto ad = ads_.CreateInterstitial("unit");
    int filled = 0;
    ad->events().loaded += [&] { ++filled; };
    for (int i = 0; i < 200; ++i) {
        ad->Load();
        engine_.RunFrame();
        // Showing spends the fill and closing frees the screen, so the next round starts with an
        // unloaded ad and no card in its way.
        if (ad->IsLoaded()) ad->Show(), ads_.Close();
    }
    // At a rate of 0.5 about 100 of the 200 loads fill. The accepted range of 71 to 129 is roughly
    // four standard deviations (about 7 each) to either side.
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);
}

TEST_F(LocalAdvertisingTest, InterstitialShowsACardUntilClosed) {
    auto ad = ads_.CreateInterstitial("inter");
    EventLog log(*ad);
    ad->Show();  // not loaded: nothing
    EXPECT_FALSE(ads_.cardShown());
    ad->Load();
    engine_.RunFor(0.6);
    ad->Show();
    EXPECT_TRUE(ads_.cardShown());
    EXPECT_EQ(ads_.cardFormat(), AdvertisingFormat::Interstitial);
    EXPECT_FALSE(ad->IsLoaded());  // used up

    // A second interstitial loads behind the card but cannot cover it.
    auto other = ads_.CreateInterstitial("other");
    other->Load();
    engine_.RunFor(0.6);
    other->Show();
    // The refused Show does not spend the ad, and the view's list below has no card for it.
    EXPECT_TRUE(other->IsLoaded());

    ads_.Click();
    ads_.Close();
    EXPECT_FALSE(ads_.cardShown());
    EXPECT_EQ(log.seen, (Seen{"loaded", "opened", "left", "closed"}));
    EXPECT_EQ(view_.calls, (Seen{"card interstitial inter", "hide card"}));
}

TEST_F(LocalAdvertisingTest, RewardedVideoGrantsOnlyWhenWatchedToTheEnd) {
    // The service hands out this video by reference, and its unit id comes with the load call
    // instead of a create call.
    IAdvertisingAd& video = ads_.RewardedVideo();
    EventLog log(video);
    ads_.LoadRewardedVideo("video-unit");
    EXPECT_EQ(video.unitId(), "video-unit");
    engine_.RunFor(0.6);
    video.Show();
    engine_.RunFor(1.0);
    // Closed after 1.0 of 2.0 seconds, so "closed" follows "opened" with no reward between them.
    ads_.Close();
    EXPECT_EQ(log.seen, (Seen{"loaded", "opened", "closed"}));

    log.seen.clear();
    ads_.LoadRewardedVideo("video-unit");
    engine_.RunFor(0.6);
    video.Show();
    engine_.RunFor(2.1);
    // The reward comes when the playing time is reached, before the card is closed.
    EXPECT_EQ(log.seen, (Seen{"loaded", "opened", "rewarded gems 10"}));
    ads_.Close();
    EXPECT_EQ(log.seen.back(), "closed");
    // Closing after the reward must not grant it again.
    EXPECT_EQ(std::count(log.seen.begin(), log.seen.end(), "rewarded gems 10"), 1);
}

TEST_F(LocalAdvertisingTest, BannerAppearsOnceLoadedAndHides) {
    auto banner = ads_.CreateBanner("banner-unit");
    // Showing before loading is remembered: the view hears nothing now and gets "banner on" when
    // the load is answered.
    banner->Show();
    banner->Load();
    EXPECT_TRUE(view_.calls.empty());
    engine_.RunFor(0.6);
    EXPECT_EQ(view_.calls, (Seen{"banner on"}));
    // Shown and hidden every physics step by the game: the view hears of changes only.
    banner->Show();
    banner->Hide();
    banner->Hide();
    // A reload keeps the filled banner on screen.
    banner->Show();
    banner->Load();
    engine_.RunFor(0.6);
    // Traced from the first "banner on": the repeated Show adds nothing, the first Hide gives
    // "banner off", the second adds nothing, the next Show gives "banner on", and the reload adds
    // nothing.
    EXPECT_EQ(view_.calls, (Seen{"banner on", "banner off", "banner on"}));
    EXPECT_FALSE(ads_.cardShown());
}

TEST_F(LocalAdvertisingTest, AdsOutlivingTheServiceDoNothing) {
    std::shared_ptr<IAdvertisingAd> ad;
    {
        LocalAdvertising shortLived;
        ad = shortLived.CreateInterstitial("x");
    }
    // The service is gone by now but the shared pointer keeps the ad alive, so both calls have to
    // work without their owner.
    ad->Load();
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());
}

}  // namespace
}  // namespace Toffola::Platform
