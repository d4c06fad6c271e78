// The monkey's own tests: its checks catch each broken rule and leave the game's own stops
// alone, and a run is the same every time its seed plays.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/admob_ad_manager.h"
#include "app/play_driver.h"
#include "core/store_keys.h"
#include "monkey/game_checks.h"
#include "monkey/monkey.h"
#include "platform/ad_network.h"
#include "platform/engine.h"
#include "platform/preference_store.h"

namespace wh {
namespace {

// The game's first scene played until the advertising manager has its first interstitial.
class Checked : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver_.launch();
        ASSERT_TRUE(driver_.run_until(
            [&] {
                const auto loaded = engine().ad_network().loaded_adverts();
                return std::find(loaded.begin(), loaded.end(), AdFormat::interstitial) != loaded.end();
            },
            5.0));
    }
    Engine& engine() { return driver_.engine(); }
    // Plays `frames` frames, `each` before every one; the first fault, or nullopt.
    std::optional<std::string> play(long frames, const std::function<void()>& each = {})
    {
        for (long i = 0; i < frames; ++i) {
            if (each) each();
            driver_.frames(1);
            if (auto why = checks_.after_frame(engine(), driver_.frame_seconds())) return why;
        }
        return std::nullopt;
    }

    PlayDriver driver_;
    GameChecks checks_;
};

TEST_F(Checked, EachBrokenRuleIsNamed)
{
    const struct {
        const char* key;
        int value;
        std::optional<std::string> says;
    } stored[] = {
        {keys::money, -1, "\"money\" is -1"},
        {keys::UnlockLevelGamePLay, 10, "\"UnlockLevelGamePLay\" is 10, outside 0..9"},
        {keys::UnlockLevelGamePLay, -1, "\"UnlockLevelGamePLay\" is -1, outside 0..9"},
        {keys::UnlockLevelGamePLay1, 6, "\"UnlockLevelGamePLay1\" is 6, outside 0..5"},
        {keys::UnlockLevelGamePLay1, 5, std::nullopt},
        {keys::UnlockLevelGamePLay, 9, std::nullopt},
    };
    for (const auto& s : stored) {
        SCOPED_TRACE(std::string(s.key) + " " + std::to_string(s.value));
        PreferenceStore& prefs = engine().prefs();
        const int was = prefs.get_int(s.key);
        prefs.set_int(s.key, s.value);
        EXPECT_EQ(play(1), s.says);
        prefs.set_int(s.key, was);
    }

    // Two adverts of one format held at once.
    std::vector<std::shared_ptr<FullScreenAd>> held;
    for (int i = 0; i < 2; ++i)
        engine().ad_network().load(AdmobAdManager::instance.get(), AdFormat::rewarded, "unit", {},
                                   [&held](std::shared_ptr<FullScreenAd> ad, std::optional<AdError>) {
                                       if (ad) held.push_back(std::move(ad));
                                   });
    EXPECT_EQ(play(120), "two loaded rewarded adverts at once");
}

// The game stopped with nothing up to say why: a fault once it lasts past 10 s, not before.
TEST_F(Checked, AStopWithNoAdvertIsAFaultPastTenSeconds)
{
    const auto stop = [&] { engine().set_game_speed(0.0f); };
    EXPECT_EQ(play(595, stop), std::nullopt);
    EXPECT_EQ(play(10, stop), "the game speed has been 0 for more than 10 s with no advert and no loading panel up");
}

// The manager's stop for an interstitial (its panel, then the advert for as long as it is up)
// is the game's own: no fault however long the player leaves the advert up.
TEST_F(Checked, TheAdvertsOwnStopIsNoFault)
{
    engine().ad_network().set_auto_close(false);
    AdmobAdManager::instance.get().ShowAdmobInterstitialAd();
    EXPECT_EQ(play(60 * 30), std::nullopt);
    EXPECT_EQ(engine().game_speed(), 0.0f);
    EXPECT_EQ(engine().ad_network().on_screen(), AdOnScreen::interstitial);
    ASSERT_TRUE(engine().ad_network().close_current());
    EXPECT_EQ(play(60), std::nullopt);
    EXPECT_EQ(engine().game_speed(), 1.0f);
}

// Everything a run does follows from its seed: played twice, it ends in the same state.
TEST(Monkey, ASeedPlaysTheSameEveryTime)
{
    for (const std::uint64_t seed : {3u, 11u}) {
        const MonkeyRun first = play_monkey(seed, 6000), second = play_monkey(seed, 6000);
        EXPECT_EQ(first.frames, 6000);
        EXPECT_EQ(first.actions, second.actions);
        EXPECT_EQ(first.frames_in_scene, second.frames_in_scene);
        EXPECT_EQ(first.game_seconds, second.game_seconds);
        EXPECT_FALSE(first.digest.empty());
        EXPECT_EQ(first.digest, second.digest);
        EXPECT_FALSE(first.fault);
    }
}

}  // namespace
}  // namespace wh
