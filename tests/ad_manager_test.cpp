// The advertising manager on the simulated network, where no scene button reaches: a manager
// built with the settings under test in a scene of its own (kept across loads, as in the game),
// and the game's own manager for the rewarded advert the garage asks for.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/admob_ad_manager.h"
#include "ads/reward_delivery.h"
#include "app/play_driver.h"
#include "core/rewards.h"
#include "core/store_keys.h"
#include "transport/gameplay.h"

namespace wh {
namespace {

constexpr const char* test_banner_id = "ca-app-pub-3940256099942544/6300978111";

struct Settings {
    bool panel = true;  // showLoadingAdsPanel
    bool stop = false;  // stopShowingAds
    bool test_ads = true;
    std::vector<std::string> banner_ids{"", "", ""};
};

// One run of the game with a manager of the test's own.
struct AdsRun {
    // Launches a scene holding only a manager with `s`, and plays past its start-up and its own
    // load of the next scene ("blank"), so each test starts with everything loaded and no scene
    // change to come.
    void start(const Settings& s = {})
    {
        engine.scenes().add("blank", [](Engine&) {});
        engine.scenes().add("ads test", [s](Engine& e) {
            SceneObject& holder = e.create_object("Advertising");
            AdmobAdManager& ads = holder.add<AdmobAdManager>();
            auto off = [&](const char* name) {
                SceneObject& o = e.create_object(name, &holder);
                o.set_active(false);
                return &o;
            };
            ads.blackScreen = off("cover");
            ads.loadingAdPanel = off("loading");
            ads.rewardGarentedPanel = off("reward");
            ads.failToLoadAdPanel = off("no advert");
            ads.nextSceneName = "blank";
            ads.ShowTestAds = s.test_ads;
            ads.showLoadingAdsPanel = s.panel;
            ads.stopShowingAds = s.stop;
            for (std::size_t i = 0; i < s.banner_ids.size(); ++i) {
                bannerView& slot = ads.banner.emplace_back();
                slot.BannerId = s.banner_ids[i];
                slot.BannerPosition = static_cast<int>(i) + 2;
            }
            ads.wantToShowRewardedInterstitialAd = true;
            ads.wantToShowVideoAd = true;
            ads.showAppOpenAd = true;
        });
        driver.launch("ads test");
        ASSERT_TRUE(driver.run_until([&] { return engine.scene_name() == "blank"; }, 8.0));
        driver.run(0.1);
    }

    AdmobAdManager& ads() { return AdmobAdManager::instance.get(); }
    bool panel_on(const Ref<SceneObject>& panel) const { return panel->active_self(); }
    long count(std::string_view text) const
    {
        const auto& lines = engine.log().lines();
        return std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
    }
    // Puts the transport scene on level `level` under the kept manager.
    void play_transport_level(int level)
    {
        engine.prefs().set_int(keys::CurrentLevelGameplay, level);
        engine.load_scene("GAMEPLAY");
        driver.frames(1);
        ASSERT_EQ(engine.scene_name(), "GAMEPLAY");
    }
    // Asks for a rewarded advert by `code`, waits out the panel and has the player earn it.
    void watch_rewarded(int code)
    {
        rewards::reward_count = code;
        ads().ShowRewardedVideoAd();
        ASSERT_TRUE(driver.run_until([&] { return net.on_screen() == AdOnScreen::rewarded; }, 2.2));
        driver.frames(1);
        ASSERT_TRUE(net.reward_current());
        driver.frames(1);  // the reward arrives
    }

    PlayDriver driver;
    Engine& engine = driver.engine();
    AdNetwork& net = engine.ad_network();
};

class AdManagerTest : public ::testing::Test, public AdsRun {};

// ---- Start-up and banners ---------------------------------------------------------------------

TEST_F(AdManagerTest, StopShowingAdsStopsEverythingItShould)
{
    start({.stop = true});
    AdmobAdManager& m = ads();
    // Only the rewarded interstitial's load ignores the switch.
    std::vector<std::string> asked;
    for (const AdRequestRecord& r : net.requests()) asked.push_back(r.text.substr(0, r.text.find(" ca-app")));
    EXPECT_EQ(asked, (std::vector<std::string>{"initialize", "load rewarded-interstitial"}));
    EXPECT_TRUE(m._bannerView.empty());
    const std::size_t before = net.requests().size();

    m.showBannerAd(0);
    m.hideBanner(2);
    m.ShowAdmobInterstitialAd();
    m.ShowRewardedVideoAd();
    m.ShowRewardedInterstitialAd();
    m.showAdmobAppOpenAd();
    m.LoadInterstitialAd();
    m.LoadAppOpenAd();
    m.LoadRewardedAd();
    engine.notify_background(true);
    engine.notify_background(false);
    driver.run(3.0);

    EXPECT_EQ(net.requests().size(), before);
    EXPECT_EQ(engine.game_speed(), 1.0f);
    EXPECT_FALSE(panel_on(m.loadingAdPanel));
    EXPECT_FALSE(panel_on(m.failToLoadAdPanel));
    EXPECT_FALSE(panel_on(m.blackScreen));
    EXPECT_FALSE(m.wentToBackground);
    EXPECT_EQ(engine.log().error_count(), 0u);
}

TEST(AdManager, TestIdsReplaceEmptyIdsAndEveryIdWhenTestAdsAreOn)
{
    struct Case {
        bool test_ads;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, {test_banner_id, test_banner_id, test_banner_id}},
        {false, {"mine-0", test_banner_id, "mine-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.test_ads ? "test ads" : "own ids");
        AdsRun run;
        run.start({.test_ads = c.test_ads, .banner_ids = {"mine-0", "", "mine-2"}});
        std::vector<std::string> ids;
        for (const bannerView& slot : run.ads().banner) ids.push_back(slot.BannerId);
        EXPECT_EQ(ids, c.expected);
        for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(run.ads()._bannerView[i]->unit_id(), c.expected[i]);
    }
}

TEST_F(AdManagerTest, AWantedBannerStaysOnScreenAcrossSceneChangesUntilHidden)
{
    start();
    ads().showBannerAd(2);
    EXPECT_TRUE(net.banner_shown(2));
    engine.load_scene("blank");
    driver.frames(2);
    EXPECT_TRUE(net.banner_shown(2));
    EXPECT_TRUE(ads().banner[2].isAlreadyShowing);
    ads().hideBanner(2);
    EXPECT_FALSE(net.banner_shown(2));
    ads().showBannerAd(7);  // no such slot
    ads().showBannerAd(-1);
    EXPECT_EQ(count("Banner Showing: 2"), 1);
}

// ---- Interstitial ----------------------------------------------------------------------------

TEST_F(AdManagerTest, WithoutThePanelAnInterstitialShowsAtOnceAndTheGameRunsOn)
{
    start({.panel = false});
    net.set_auto_close(false);
    ads().ShowAdmobInterstitialAd();
    EXPECT_EQ(engine.game_speed(), 1.0f);
    EXPECT_FALSE(panel_on(ads().loadingAdPanel));
    EXPECT_EQ(net.on_screen(), AdOnScreen::interstitial);
    driver.frames(1);
    EXPECT_EQ(count("Intersitial ad opened"), 1);
    EXPECT_EQ(engine.game_speed(), 1.0f);
    ASSERT_TRUE(net.close_current());
    driver.frames(1);
    EXPECT_EQ(engine.game_speed(), 1.0f);
    EXPECT_EQ(count("loading intersitial ad"), 2) << "the next interstitial is asked for";
}

// A request made while an earlier one holds the game keeps the speed saved before the first, so
// the game never stays frozen at 0 once every advert is over.
TEST(AdManager, OverlappingRequestsBringBackTheSpeedFromBeforeTheFirst)
{
    struct Case {
        const char* name;
        std::function<void(AdsRun&)> requests;
    };
    const Case cases[] = {
        {"a button pressed twice",
         [](AdsRun& t) {
             t.ads().ShowAdmobInterstitialAd();
             t.ads().ShowAdmobInterstitialAd();
         }},
        {"a second request during the panel",
         [](AdsRun& t) {
             t.ads().ShowAdmobInterstitialAd();
             t.driver.run(1.0);
             t.ads().ShowAdmobInterstitialAd();
         }},
        {"a pause during a timed advert",
         [](AdsRun& t) {
             t.ads().ShowAdmobInterstitialAd();
             t.driver.run(3.0);
             ASSERT_EQ(t.net.on_screen(), AdOnScreen::interstitial);
             t.ads().ShowAdmobInterstitialAd();
         }},
        {"a rewarded request during an interstitial",
         [](AdsRun& t) {
             t.ads().ShowAdmobInterstitialAd();
             t.driver.run(2.5);
             t.ads().ShowRewardedVideoAd();
         }},
        {"none ready, twice",
         [](AdsRun& t) {
             t.net.set_fill(AdFormat::interstitial, false);
             t.ads()._interstitialAd->destroy();
             t.ads()._interstitialAd.reset();
             t.ads().isLoadingIntersitialAd = false;
             t.ads().ShowAdmobInterstitialAd();
             t.driver.run(0.5);
             t.ads().ShowAdmobInterstitialAd();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRun t;
        t.start();
        t.engine.set_game_speed(0.5f);
        c.requests(t);
        t.driver.run(15.0);  // every advert closes by itself
        EXPECT_EQ(t.net.on_screen(), AdOnScreen::none);
        EXPECT_EQ(t.engine.game_speed(), 0.5f);
        EXPECT_EQ(t.ads().currentTimeScale, 0.5f);
        EXPECT_EQ(t.count("0"), 0) << "a saved speed of 0 was restored";
        EXPECT_GE(t.count("0.5"), 1);
    }
}

// ---- Rewarded --------------------------------------------------------------------------------

TEST(AdManager, ALevelCodeFastForwardsOnlyTheMatchingLevelASecondAfterTheReward)
{
    // Feeding levels through a stand-in for the feeding controller's entry, which records them.
    static std::vector<int> feeding_asked;
    struct Restore {
        RewardTargets saved = reward_targets();
        ~Restore() { reward_targets() = saved; }
    } restore;

    struct Case {
        int code;
        int level;            // transport level loaded; -1: the blank scene stays
        bool fast_forwarded;  // the transport opening skipped
        std::vector<int> feeding;
    };
    const Case cases[] = {
        {3, 3, true, {}},
        {3, 2, false, {}},
        {3, -1, false, {}},
        {12, 2, false, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + ", level " + std::to_string(c.level));
        feeding_asked.clear();
        AdsRun t;
        // After the game's own wiring, which building the run has just done.
        reward_targets().feeding_level = [](int level) { feeding_asked.push_back(level); };
        t.start();
        t.net.set_auto_close(false);
        if (c.level >= 0) t.play_transport_level(c.level);
        t.watch_rewarded(c.code);
        EXPECT_EQ(t.count("Rewarding User"), 1);
        GAMEPLAY* game = GAMEPLAY::Instance();
        auto skipped = [&] { return game != nullptr && !game->skipbutton->active_self(); };
        t.driver.run(0.95);
        EXPECT_FALSE(skipped());
        EXPECT_TRUE(feeding_asked.empty());
        t.driver.run(0.1);
        EXPECT_EQ(skipped(), c.fast_forwarded);
        EXPECT_EQ(feeding_asked, c.feeding);
        EXPECT_EQ(t.engine.prefs().get_int(keys::money), 0);
    }
}

TEST_F(AdManagerTest, ARewardedInterstitialClosedWithoutARewardShowsTheRewardPanelAndGrantsNothing)
{
    start();
    net.set_auto_close(false);
    rewards::reward_count = rewards::coins;
    ads().ShowRewardedInterstitialAd();
    ASSERT_TRUE(driver.run_until([&] { return net.on_screen() == AdOnScreen::rewarded_interstitial; }, 2.2));
    driver.frames(1);
    ASSERT_TRUE(net.close_current());
    driver.frames(1);
    EXPECT_TRUE(panel_on(ads().rewardGarentedPanel));
    EXPECT_FALSE(panel_on(ads().failToLoadAdPanel));
    EXPECT_EQ(engine.game_speed(), 1.0f);
    driver.run(2.0);
    EXPECT_EQ(count("Rewarding User"), 0);
    EXPECT_EQ(engine.prefs().get_int(keys::money), 0);
    EXPECT_FALSE(ads().isLoadedRewardedIntersitialAd);
}

TEST_F(AdManagerTest, ARewardedInterstitialWithNoneReadyShowsTheFailurePanelAndLoadsOneASecondLater)
{
    start();
    ads()._rewardedInterstitialAd->destroy();  // as if it had been used up
    const char* loading = "Loading the rewarded interstitial ad.";
    ASSERT_EQ(count(loading), 1);
    ads().ShowRewardedInterstitialAd();
    driver.run(2.05);
    EXPECT_TRUE(panel_on(ads().failToLoadAdPanel));
    EXPECT_FALSE(panel_on(ads().rewardGarentedPanel));
    EXPECT_EQ(engine.game_speed(), 1.0f);
    driver.run(0.9);
    EXPECT_EQ(count(loading), 1);
    driver.run(0.15);
    EXPECT_EQ(count(loading), 2);
    driver.run(0.6);
    EXPECT_TRUE(ads().isLoadedRewardedIntersitialAd);
}

TEST_F(AdManagerTest, EitherRewardedFormatIsShownTheRewardedAdvertFirst)
{
    start({.panel = false});
    net.set_auto_close(false);
    ads().Show_RewardedVideoAd_RewardedIntersitialAd();
    EXPECT_EQ(net.on_screen(), AdOnScreen::rewarded);
    net.close_current();
    driver.frames(1);  // its reload is on the way: only the other format is ready
    ads().Show_RewardedVideoAd_RewardedIntersitialAd();
    EXPECT_EQ(net.on_screen(), AdOnScreen::rewarded_interstitial);
    net.close_current();
    driver.frames(1);  // used up, and not reloaded by its close
    ads().Show_RewardedVideoAd_RewardedIntersitialAd();
    EXPECT_EQ(net.on_screen(), AdOnScreen::none);
    EXPECT_FALSE(panel_on(ads().failToLoadAdPanel)) << "neither ready: no panel";
}

// ---- The game's own manager ---------------------------------------------------------------------

// The garage's watch-advert request (code 15) on the manager the splash holds: 500 coins one
// second of game time after each reward, a new advert asked for as each closes; with none to be
// had, the failure panel and nothing more.
TEST(GameAdManager, EachWatchedRewardedAdvertPaysFiveHundredCoinsASecondAfterTheReward)
{
    PlayDriver driver;
    Engine& engine = driver.engine();
    AdNetwork& net = engine.ad_network();
    net.set_auto_close(false);
    net.set_fill(AdFormat::app_open, false);
    ASSERT_TRUE(driver.run_until([&] { return engine.scene_name() == "profile"; }, 8.0));
    AdmobAdManager& ads = AdmobAdManager::instance.get();
    auto loads = [&] {
        return std::count_if(net.requests().begin(), net.requests().end(),
                             [](const AdRequestRecord& r) { return r.text.starts_with("load rewarded "); });
    };

    for (int watched = 1; watched <= 2; ++watched) {
        SCOPED_TRACE("advert " + std::to_string(watched));
        GAMEPLAY::reward_count = 15;
        ads.ShowRewardedVideoAd();
        EXPECT_EQ(engine.game_speed(), 0.0f);
        ASSERT_TRUE(driver.run_until([&] { return net.on_screen() == AdOnScreen::rewarded; }, 2.2));
        ASSERT_TRUE(net.reward_current());
        driver.frames(1);
        EXPECT_TRUE(ads.rewardGarentedPanel->active_self());
        EXPECT_EQ(engine.game_speed(), 1.0f);
        driver.run(0.98);
        EXPECT_EQ(engine.prefs().get_int(keys::money), 500 * (watched - 1));
        driver.run(0.03);
        EXPECT_EQ(engine.prefs().get_int(keys::money), 500 * watched);
        const long before = loads();
        ASSERT_TRUE(net.close_current());
        driver.frames(1);
        EXPECT_EQ(loads(), before + 1);
        ASSERT_TRUE(driver.click("closeRewardGarentedPanel"));
        EXPECT_FALSE(ads.rewardGarentedPanel->active_self());
        driver.run(0.6);  // the next one loads
    }

    // No fill from now on: the advert on screen is the last one there is.
    net.set_fill(AdFormat::rewarded, false);
    ads.ShowRewardedVideoAd();
    ASSERT_TRUE(driver.run_until([&] { return net.on_screen() == AdOnScreen::rewarded; }, 2.2));
    ASSERT_TRUE(net.close_current());
    driver.run(0.6);  // its reload finds nothing
    EXPECT_EQ(engine.log().lines().back().text, "Rewarded ad failed to load an ad with error : No fill.");
    const long before = loads();
    ads.ShowRewardedVideoAd();
    driver.run(2.05);
    EXPECT_TRUE(ads.failToLoadAdPanel->active_self());
    EXPECT_FALSE(ads.rewardGarentedPanel->active_self());
    EXPECT_EQ(engine.game_speed(), 1.0f);
    EXPECT_EQ(loads(), before) << "no load is asked for";
    driver.run(2.0);
    EXPECT_EQ(engine.prefs().get_int(keys::money), 1000);
    ASSERT_TRUE(driver.click("closeFailToLoadAdPanel"));
    EXPECT_FALSE(ads.failToLoadAdPanel->active_self());
}

}  // namespace
}  // namespace wh
