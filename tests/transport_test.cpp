// The transport mode's truck volumes, finish and in-level controls, on the real scene.

#include <gtest/gtest.h>

#include "app/play_driver.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/rigid_body.h"
#include "platform/vehicle_controller.h"
#include "core/store_keys.h"
#include "transport/gameplay.h"
#include "transport/player_collision.h"

namespace wh {
namespace {

// Drives the truck of the real GAMEPLAY scene into tagged trigger volumes and checks brakes,
// engine, cutscenes, panels and the saved level counters. A test first calls start_level(), which
// stores the level, launches the scene and fills the pointers the rest depends on. drive_into() or
// a direct call on the game then causes an event, and driver.run() lets game time pass before the
// check. The pointers belong to the loaded scene, so they are stale after a reload until
// start_level() fetches them again.
class TransportTest : public ::testing::Test {
protected:
    void start_level(int level)
    {
        engine.prefs().set_int(keys::CurrentLevelGameplay, level);
        driver.launch("GAMEPLAY");
        driver.frames(1);
        game = engine.find_component<GAMEPLAY>();
        truck = &game->PLAYER.get();
        body = truck->get<RigidBody>();
        vehicle = truck->get<VehicleController>();
        vehicle->engine_running = true;  // as after the engine button
    }
    // A volume of our own with `tag`, far from the level's, with the truck driven into it.
    Collider& drive_into(const std::string& tag)
    {
        SceneObject& o = engine.create_object("test volume " + tag);
        o.set_tag(tag);
        // Volumes stand 100 apart and are 10 wide, so a later one never touches an earlier one and
        // each entry is a new one.
        o.set_position({-5000.0f, 0.0f, static_cast<float>(volumes_++) * 100.0f});
        Collider& c = o.add<Collider>();
        c.size = {10, 10, 10};
        c.trigger = true;
        engine.physics().place_inside(*truck, c);
        driver.run(0.05);
        return c;
    }

    PlayDriver driver;
    // Bound to `driver`, which must stay declared above it: members are initialised in declaration
    // order.
    Engine& engine = driver.engine();
    GAMEPLAY* game = nullptr;
    SceneObject* truck = nullptr;
    RigidBody* body = nullptr;
    VehicleController* vehicle = nullptr;
    int volumes_ = 0;
};

TEST_F(TransportTest, EachVolumeBrakesOrNotAndStartsItsOwnSequence)
{
    struct Case {
        const char* tag;
        bool brakes;
        int cutscene;  // the sequence's visible sign; -1: none
    };
    // Tags match by exact spelling and case: "bear" brakes and starts sequence 1, while "Bear"
    // does nothing, like "coin".
    const Case cases[] = {
        {"bear", true, 1},     {"ELEPHANT", true, 3}, {"LION", true, 5},  {"wolf", true, 7},
        {"eagle", true, 10},   {"crocodail", true, 12}, {"fox", true, 14}, {"hippo", true, 16},
        {"wall", false, -1},   {"complete", true, -1}, {"Bear", false, -1}, {"coin", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        start_level(2);
        driver.run(16);  // past the opening
        // A known drag that is neither 0 nor the braking 30, so an untouched body can be told from
        // a braked one.
        body->drag = 0.5f;
        drive_into(c.tag);
        EXPECT_EQ(body->drag, c.brakes ? 30.0f : 0.5f);
        EXPECT_EQ(vehicle->engine_running, !c.brakes);
        // With -1 no index matches, so all 18 must be off.
        for (int i = 0; i < 18; ++i) EXPECT_EQ(game->CUTSCENESTART[i].active_self(), i == c.cutscene) << i;
        if (std::string(c.tag) == "wall") {
            EXPECT_FALSE(game->WALL[0].active_self());
            EXPECT_TRUE(game->WALL[1].active_self());
        }
        if (std::string(c.tag) == "complete") {
            EXPECT_FALSE(game->canvas->active_self());
        }
        engine.load_scene("GAMEPLAY");  // next case on a fresh scene
        driver.frames(1);
    }
}

// The sequence's end and the pause act on different things: the first restores drag and engine,
// the second holds the body kinematic, and only RESUME lets that go.
TEST_F(TransportTest, ASequenceEndingDuringThePauseReleasesTheTruckButThePauseHoldsIt)
{
    start_level(0);
    driver.run(17);
    drive_into("bear");
    game->controls().pause();
    driver.run(10);
    EXPECT_TRUE(game->canvas->active_self()) << "the sequence's end shows the controls";
    EXPECT_TRUE(vehicle->engine_running);
    EXPECT_EQ(body->drag, 0.0f);
    EXPECT_TRUE(body->kinematic) << "held until RESUME";
    EXPECT_TRUE(game->PANELS[1].active_self());
    game->controls().RESUME();
    EXPECT_FALSE(body->kinematic);
}

TEST_F(TransportTest, TwoFinishesWithinHalfASecondRaiseTheCounterOnce)
{
    start_level(4);
    engine.prefs().set_int(keys::UnlockLevelGamePLay, 4);
    drive_into("complete");
    driver.run(0.2);
    // A second volume, entered about a quarter of a second after the first; the counter must go
    // from 4 to 5, not 6.
    drive_into("complete");
    driver.run(1.0);
    EXPECT_EQ(engine.prefs().get_int(keys::UnlockLevelGamePLay), 5);
}

TEST_F(TransportTest, TheLastLevelUnlocksNothing)
{
    start_level(9);
    engine.prefs().set_int(keys::UnlockLevelGamePLay, 9);
    drive_into("complete");
    driver.run(1.0);
    EXPECT_EQ(engine.prefs().get_int(keys::UnlockLevelGamePLay), 9);
}

TEST_F(TransportTest, TheUnlockCounterAndNextStopAtTheIntLimit)
{
    start_level(3);
    // Set once the scene is up, so it is not launched on such a level. One more than this maximum
    // would overflow a signed int, so both counters must stay put.
    engine.prefs().set_int(keys::CurrentLevelGameplay, std::numeric_limits<int>::max());
    engine.prefs().set_int(keys::UnlockLevelGamePLay, std::numeric_limits<int>::max());
    game->completegame();
    EXPECT_EQ(engine.prefs().get_int(keys::UnlockLevelGamePLay), std::numeric_limits<int>::max());
    game->next();
    EXPECT_EQ(engine.prefs().get_int(keys::CurrentLevelGameplay), std::numeric_limits<int>::max());
}

TEST_F(TransportTest, CameraSwitchWithASingleViewKeepsThatView)
{
    start_level(0);
    // Taken before the list is replaced, as the check needs the object itself. With one view the
    // next is the same one, so switching must not leave it off.
    SceneObject& only = game->Cam0[0];
    game->Cam0 = RefList<SceneObject>{&only};
    game->controls().CameraSwitch();
    game->controls().CameraSwitch();
    EXPECT_TRUE(only.active_self());
}

TEST_F(TransportTest, NoTimedAdvertCountsOnTheLevelCompletePanel)
{
    start_level(1);
    drive_into("complete");
    driver.run(14.5);
    ASSERT_TRUE(game->PANELS[0].active_self());
    EXPECT_FALSE(game->isGameplayActive) << "the level's end stopped the advert timer";
}

}  // namespace
}  // namespace wh
