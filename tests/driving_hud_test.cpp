// The driving controls' head-up display in both modes: the level's coins taken (the balance where a
// level lays none), and the
// way to the next stop of the level being played — the gate, the animal, the finish in a
// transport level, the arrival at the animals in a feeding one — passing a stop moving it on.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "app/play_driver.h"
#include "core/store_keys.h"
#include "feeding/aniamlfood.h"
#include "level/next_stop.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/ui_text.h"
#include "transport/gameplay.h"

namespace wh {
namespace {

class DrivingHudTest : public ::testing::Test {
protected:
    // Level k of `scene` with its driving controls up.
    void drive(const char* scene, int k)
    {
        Engine& engine = driver.engine();
        engine.prefs().set_int(std::string(scene) == "GAMEPLAY" ? keys::CurrentLevelGameplay
                                                                 : keys::CurrentLevelGameplay1,
                               k);
        driver.launch(scene);
        driver.frames(1);
        require(engine.find_object("Driving controls"), "the driving controls").set_active(true);
        driver.frames(1);
    }
    const std::string& shown(const char* name)
    {
        return require(require(driver.engine().find_object(name), name).get<Text>(), name).text;
    }
    // The truck `along` metres down the road from the level's start marker.
    void truck_at(SceneObject& truck, const SceneObject& start, float along)
    {
        truck.set_position(start.position() + start.rotation() * glm::vec3(0.0f, 0.0f, along));
        driver.frames(1);
    }

    PlayDriver driver;
};

TEST_F(DrivingHudTest, TheWayToTheNextStopFollowsTheLevelsStopsInTheOrderTheTruckMeetsThem)
{
    struct Case {
        const char* name;
        int level;
        float along;
        std::function<void(GAMEPLAY&)> before;
        const char* shown;
    };
    const Case cases[] = {
        {"level 0 from the start: the bear", 0, 0.0f, {}, "Next stop: 200 m"},
        {"level 0 past the bear's place: the finish", 0, 210.0f, {}, "Next stop: 210 m"},
        {"level 0, the bear's stop over", 0, 100.0f, [](GAMEPLAY& g) { g.cubes[0].set_active(false); },
         "Next stop: 320 m"},
        {"level 4 from the start: the gate", 4, 0.0f, {}, "Next stop: 160 m"},
        {"level 4 through the gate: the finish", 4, 170.0f, {}, "Next stop: 255 m"},
        {"level 4 finished: none left", 4, 430.0f, [](GAMEPLAY& g) { g.FINISHPOINT[4].set_active(false); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive("GAMEPLAY", c.level);
        GAMEPLAY& game = require(driver.engine().find_component<GAMEPLAY>(), "GAMEPLAY");
        if (c.before) c.before(game);
        truck_at(game.PLAYER.get(), game.POS[c.level], c.along);
        EXPECT_EQ(shown("Next stop"), c.shown);
    }

    // A feeding level's drive leads to its arrival, which its engine button shows.
    drive("AnimalFood", 1);
    ANIAMLFOOD& food = require(driver.engine().find_component<ANIAMLFOOD>(), "ANIAMLFOOD");
    EXPECT_EQ(shown("Next stop"), "");
    food.ENGINE();
    truck_at(food.PLAYER.get(), food.POS[1], 20.0f);
    EXPECT_EQ(shown("Next stop"), "Next stop: 200 m");
}

TEST_F(DrivingHudTest, TheCoinsAreTheLevelsCoinsTakenAndTheBalanceWhereTheLevelLaysNone)
{
    driver.engine().prefs().set_int(keys::money, 35);
    drive("GAMEPLAY", 0);
    EXPECT_EQ(shown("Coins"), "0 / 3") << "the three coins of the level on the road, none taken";
    Engine& engine = driver.engine();
    SceneObject& truck = require(engine.find_component<GAMEPLAY>(), "GAMEPLAY").PLAYER.get();
    engine.physics().place_inside(truck, require(require(engine.find_object("Coin 0-0"), "a coin").get<Collider>(),
                                                 "its volume"));
    driver.frames(2);
    EXPECT_EQ(shown("Coins"), "1 / 3");
    EXPECT_EQ(engine.prefs().get_int(keys::money), 40);
    drive("AnimalFood", 2);
    EXPECT_EQ(shown("Coins"), "40") << "a feeding level lays no coins: the balance";
}

}  // namespace
}  // namespace wh
