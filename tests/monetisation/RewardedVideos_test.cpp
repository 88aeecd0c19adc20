/*
 * Follows rewarded videos from the request made by an opening popup, through the button that stays
 * disabled until a video has loaded, to the reward given once the card is closed. The house ad
 * shows the same card for each popup, so the tests tell them apart by what changes in the guest
 * record: gems, lives or neither. A continue video in a failed level and the banner's visibility
 * by game state are checked as well. Waits of 0.5 s or more give a requested ad time to load
 * before it is used.
 */
#include <gtest/gtest.h>

#include <string>

#include "level_play/LevelManager.h"
#include "monetisation/AdCardView.h"
#include "monetisation/AdsRewardBase.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "progress/GuestRecord.h"
#include "progress/MenuReference.h"
#include "tests/monetisation/support/AdsWorld.h"

namespace Toffola::Scripts::Monetisation {
namespace {

using Level::GameState;
using Platform::AdvertisingFormat;
using Platform::PlayerPrefs;
using Testing::LevelWithAds;
using Testing::MapWithAds;

constexpr const char* kGemVideo = "GemsShop/Image/WatchVideo";
constexpr const char* kLifeVideo = "LiveShop/Image/WatchVideo";

// Null when the path finds no object or the object has no button, so callers either check it or
// rely on a popup they have just opened.
Platform::Button* Button(const std::string& path) {
    auto* object = Testing::AccountWorld::Find(path);
    return object ? object->GetComponent<Platform::Button>() : nullptr;
}

// Watches the video of the open popup: to its end (the house video counts as watched after
// 3 s), or closed after one second.
void Watch(MapWithAds& map, const std::string& button, bool toTheEnd = true) {
    ASSERT_TRUE(map.world.Click(button));
    ASSERT_TRUE(MapWithAds::HouseAds().cardShown());
    ASSERT_EQ(MapWithAds::HouseAds().cardFormat(), AdvertisingFormat::RewardedVideo);
    // 3.1 s passes the 3 s mark by a small margin, while 1 s leaves the video unfinished. The
    // closing click is the same in both cases, so only the time watched decides about the reward.
    map.Real(toTheEnd ? 3.1 : 1);
    ASSERT_TRUE(map.world.Click(AdCardView::kClosePath));
}

TEST(RewardedVideos,
     TheButtonStaysGreyUntilAVideoHasLoadedAndTheGemsComeOnlyForOneWatchedToTheEnd) {
    MapWithAds map(5, 0);
    ASSERT_TRUE(map.world.Click("Gems/Plus"));
    Platform::Button* button = Button(kGemVideo);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(button->normalColor, AdsRewardBase::kGrey);
    EXPECT_EQ(button->highlightedColor, Platform::Color::FromBytes(255, 100, 100));
    // The click itself succeeds on the grey button; what must not happen is that a card appears.
    ASSERT_TRUE(map.world.Click(kGemVideo));  // nothing to show yet
    EXPECT_FALSE(MapWithAds::HouseAds().cardShown());
    map.Real(0.5);
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(button->normalColor, Platform::Color::white());
    Watch(map, kGemVideo, false);
    EXPECT_EQ(Core::GuestRecord::User().Score, 0);
    // Closing used the video up; opening the shop again asks for the next.
    map.world.Find("GemsShop")->SetActive(false);
    ASSERT_TRUE(map.world.Click("Gems/Plus"));
    map.Real(0.5);
    Watch(map, kGemVideo);
    EXPECT_EQ(Core::GuestRecord::User().Score, 10);
}

// The key is deleted so that the first video counts as the first ever. It grants a life, 1 to 2,
// and sets the counter to 3. Videos 2 and 3 only count down to 2 and 1, and video 4 grants the
// next life, 2 to 3, and sets the counter back to 3.
TEST(RewardedVideos, TheLifeVideoGrantsALifeOnTheFirstVideoAndThenEveryThird) {
    MapWithAds map(1, 0);
    PlayerPrefs::DeleteKey("numm");
    struct Step {
        int lives, numm;
    };
    const Step after[] = {{2, 3}, {2, 2}, {2, 1}, {3, 3}};
    for (int video = 0; video < 4; ++video) {
        ASSERT_TRUE(map.world.Click("Lifes/Plus"));
        map.Real(0.5);
        Watch(map, kLifeVideo);
        EXPECT_EQ(Core::GuestRecord::User().Life, after[video].lives) << "video " << video + 1;
        EXPECT_EQ(PlayerPrefs::GetInt("numm"), after[video].numm) << "video " << video + 1;
        map.world.Find("LiveShop")->SetActive(false);
    }
}

TEST(RewardedVideos, OnlyThePopupThatAskedLastIsRewarded) {
    MapWithAds map(1, 0);
    // Without a stored counter the next life video is sure to grant a life, so a missing life here
    // would mean that the reward went elsewhere.
    PlayerPrefs::DeleteKey("numm");
    ASSERT_TRUE(map.world.Click("Gems/Plus"));
    map.world.Find("GemsShop")->SetActive(false);
    ASSERT_TRUE(map.world.Click("Lifes/Plus"));
    map.Real(0.5);
    Watch(map, kLifeVideo);
    EXPECT_EQ(Core::GuestRecord::User().Life, 2);
    EXPECT_EQ(Core::GuestRecord::User().Score, 0);
    // The life shop opened over the gem shop takes the video; closed, the gem shop asks again.
    map.world.Find("LiveShop")->SetActive(false);
    ASSERT_TRUE(map.world.Click("Gems/Plus"));
    ASSERT_TRUE(map.world.Click("Lifes/Plus"));
    map.Real(0.5);
    EXPECT_FALSE(Button(kGemVideo)->interactable);
    map.world.Find("LiveShop")->SetActive(false);
    // Closing the life shop only starts a new request for the gem shop, so its button is still
    // disabled here and needs the next half second.
    EXPECT_FALSE(Button(kGemVideo)->interactable);
    map.Real(0.5);
    Watch(map, kGemVideo);
    EXPECT_EQ(Core::GuestRecord::User().Score, 10);
    EXPECT_EQ(Core::GuestRecord::User().Life, 2);
}

// Unlike an interstitial after a purchase, a video that is still loading does not stop the clock:
// the time scale is 1 even after 10 s without an answer.
TEST(RewardedVideos, AVideoThatNeverLoadsLeavesTheButtonDisabledAndPlayGoesOn) {
    MapWithAds map(5, 0);
    MapWithAds::HouseAds().settings().neverAnswer = true;
    ASSERT_TRUE(map.world.Click("Gems/Plus"));
    map.Real(10);
    Platform::Button* button = Button(kGemVideo);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(button->normalColor, AdsRewardBase::kGrey);
    button->onClick.Call();  // even a click that gets through shows nothing
    EXPECT_FALSE(MapWithAds::HouseAds().cardShown());
    EXPECT_EQ(Platform::Time::timeScale(), 1.0f);
    EXPECT_EQ(Core::GuestRecord::User().Score, 0);
}

// The guest has no gems, so the continue can only come from the video. State and popup stay as
// they are while the card is up and change after it is closed; the limit is compared with the
// value read before the failure.
TEST(RewardedVideos, TheContinueVideoReturnsTheFailedLevelToPlayingWithFiveMoreMoves) {
    LevelWithAds run(0);
    const int limit = run.controller->levelData->limit;
    run.controller->gameStatus(GameState::PreFailed);
    ASSERT_TRUE(run.menus->Open("PreFailed"));
    run.world.RunFor(1);  // the banner stops halfway; the video has loaded
    const char* video = "PreFailed/Image/Banner/Buttons/Video";
    ASSERT_TRUE(run.world.Active(video));
    ASSERT_TRUE(run.world.Click(video));
    ASSERT_TRUE(MapWithAds::HouseAds().cardShown());
    // The offer waits under the video; closing it early would grant nothing.
    EXPECT_TRUE(run.menus->PreFailed->activeSelf());
    EXPECT_EQ(run.controller->gameStatus(), GameState::PreFailed);
    run.Real(3.1);
    ASSERT_TRUE(run.world.Click(AdCardView::kClosePath));
    run.world.RunFor(1);
    EXPECT_EQ(run.controller->gameStatus(), GameState::Playing);
    EXPECT_EQ(run.controller->levelData->limit, limit + 5);
    EXPECT_FALSE(run.menus->PreFailed->activeSelf());
    EXPECT_EQ(Core::GuestRecord::User().Score, 0);
}

TEST(Banner, ShowsOnTheMapAndHidesWhileALevelIsPlayed) {
    {
        // This world lives in its own block so that it is gone before the level world is built.
        MapWithAds map(5, 0);
        map.Real(0.6);
        EXPECT_TRUE(map.world.Active("CanvasAds/Banner"));
    }
    LevelWithAds run(0);
    run.Real(0.6);
    EXPECT_FALSE(run.world.Active("CanvasAds/Banner"));
    run.controller->gameStatus(GameState::Pause);
    run.world.Frames(2);
    EXPECT_TRUE(run.world.Active("CanvasAds/Banner"));
    run.controller->gameStatus(GameState::Playing);
    run.world.Frames(2);
    EXPECT_FALSE(run.world.Active("CanvasAds/Banner"));
    // The tutorial's move is play: its caption lies at the bottom where the banner would.
    run.controller->gameStatus(GameState::Pause);
    // The pause brings the banner back first; otherwise the check below would pass merely because
    // Playing had already hidden it.
    run.world.Frames(2);
    run.controller->gameStatus(GameState::Tutorial);
    run.world.Frames(2);
    EXPECT_FALSE(run.world.Active("CanvasAds/Banner"));
}

}  // namespace
}  // namespace Toffola::Scripts::Monetisation
