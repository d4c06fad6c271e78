// The advertising manager's reward delivery, by code, on the real transport scene.

#include <gtest/gtest.h>

#include "ads/reward_delivery.h"
#include "app/play_driver.h"
#include "core/rewards.h"
#include "core/store_keys.h"
#include "transport/gameplay.h"

namespace wh {
namespace {

class RewardDeliveryTest : public ::testing::Test {
protected:
    // Transport level 3 in its opening, the skip not pressed.
    void SetUp() override
    {
        engine.prefs().set_int(keys::CurrentLevelGameplay, 3);
        driver.launch("GAMEPLAY");
        driver.frames(1);
        ASSERT_NE(GAMEPLAY::Instance(), nullptr);
        ASSERT_EQ(engine.game_speed(), 1.0f);
    }

    PlayDriver driver;
    Engine& engine = driver.engine();
};

TEST_F(RewardDeliveryTest, EachCodeGrantsOnlyWhatItSelects)
{
    struct Case {
        int code;
        float speed;         // the game speed after the delivery
        std::int32_t coins;  // the stored balance after it
    };
    const Case cases[] = {
        {2, 1.0f, 0},     // another transport level's opening: nothing
        {13, 1.0f, 0},    // a feeding level: no feeding controller in this scene
        {16, 1.0f, 0},    // no such code
        {-1, 1.0f, 0},
        {15, 1.0f, 500},  // coins, whatever scene is loaded
        {3, 30.0f, 500},  // the opening being played is fast-forwarded
    };
    for (const Case& c : cases) {
        deliver_reward(c.code, engine.prefs());
        EXPECT_EQ(engine.game_speed(), c.speed) << "code " << c.code;
        EXPECT_EQ(engine.prefs().get_int(keys::money), c.coins) << "code " << c.code;
    }
}

TEST_F(RewardDeliveryTest, TheCodeIsTheControllersField)
{
    // The manager reads the code from core; the game writes it as GAMEPLAY.reward_count.
    GAMEPLAY::reward_count = 15;
    EXPECT_EQ(rewards::reward_count, 15);
    auto value = driver.inspector().resolve("GAMEPLAY.reward_count");
    ASSERT_TRUE(std::holds_alternative<InspectValue>(value));
    EXPECT_EQ(std::get<InspectValue>(value).integer, 15);
}

TEST(RewardCode, AFreshEngineStartsItAtZero)
{
    rewards::reward_count = 15;
    PlayDriver driver;
    EXPECT_EQ(rewards::reward_count, 0);
}

}  // namespace
}  // namespace wh
