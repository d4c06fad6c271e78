// The feeding level controller and the truck's trigger handling in the real "AnimalFood" scene:
// the start-up and its order, the walks, the engine button, the skip, the arrival, the food
// gathered on foot and what stops the feeder, the finish's ownership of its delayed call, the
// advert timer on the level-complete panel, and the reward delivery's way in.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <glm/geometric.hpp>

#include "ads/reward_delivery.h"
#include "app/play_driver.h"
#include "content/animalfood_scene.h"
#include "core/store_keys.h"
#include "feeding/aniamlfood.h"
#include "feeding/animalfoodplayer.h"
#include "feeding/food_gathered.h"
#include "feeding/multi_trigger_swap.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/rigid_body.h"
#include "platform/ui_text.h"
#include "platform/vehicle_controller.h"
#include "platform/walker.h"

namespace wh {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr double frame_seconds = 1.0 / 60;
// Room either side of a due time: a wait may end a frame or two late, never seconds.
constexpr double slack = 3 * frame_seconds;

// Each level's introduction, in game seconds.
constexpr double opening_seconds[] = {19, 12, 10, 10, 13};

std::vector<int> switched_on(const RefList<SceneObject>& list)
{
    std::vector<int> on;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[static_cast<long long>(i)].active_self()) on.push_back(static_cast<int>(i));
    return on;
}

class FeedingTest : public ::testing::Test {
protected:
    FeedingTest() { engine.services().set_device_memory_mb(4000); }

    // Builds and starts the scene with `level` stored (nullopt: nothing stored). `shape` sees the
    // built scene before it starts, as if the scene had been made that way.
    void launch(std::optional<int> level, std::function<void(ANIAMLFOOD&)> shape = {})
    {
        if (level) engine.prefs().set_int(keys::CurrentLevelGameplay1, *level);
        engine.scenes().add("AnimalFood", [shape](Engine& e) {
            content::build_animalfood_scene(e);
            if (shape) shape(require(e.find_component<ANIAMLFOOD>(), "the scene's ANIAMLFOOD"));
        });
        driver.launch("AnimalFood");
        food = &require(engine.find_component<ANIAMLFOOD>(), "the scene's ANIAMLFOOD");
        truck = &food->PLAYER.get();
        body = truck->get<RigidBody>();
        vehicle = truck->get<VehicleController>();
    }
    void start(std::optional<int> level)
    {
        launch(level);
        driver.frames(1);
    }
    // Past the introduction, to the instruction panel.
    void past_the_opening(int level)
    {
        start(level);
        driver.run(opening_seconds[level] + slack);
        ASSERT_THAT(switched_on(food->instruction), ElementsAre(level));
    }
    // A volume of our own with `tag`, far from the level's, with the truck moved into it.
    Collider& touch(const std::string& tag)
    {
        SceneObject& o = engine.create_object("test volume " + tag);
        o.set_tag(tag);
        o.set_position({-5000.0f, 0.0f, static_cast<float>(volumes_++) * 100.0f});
        Collider& c = o.add<Collider>();
        c.size = {10, 10, 10};
        c.trigger = true;
        engine.physics().place_inside(*truck, c);
        driver.run(0.05);
        return c;
    }
    // Food pieces named NAME 0 .. NAME count-1, put one a physics step into the feeding walker's basket
    // (its collectors ride together, so one is as good as another).
    void collect(const std::string& name, int count)
    {
        const Collider* collector = nullptr;
        for (const Component* c : engine.components())
            if (c->object().tag() == "collector" && c->active()) collector = c->object().get<Collider>();
        ASSERT_NE(collector, nullptr) << "the feeding walker is not out";
        for (int i = 0; i < count; ++i) {
            const std::string piece = name + " " + std::to_string(i);
            engine.physics().place_inside(require(engine.find_object(piece), piece), *collector);
            driver.frames(2);
        }
    }
    std::vector<std::string> error_lines()
    {
        std::vector<std::string> errors;
        for (const LogLine& line : engine.log().lines())
            if (line.level == LogLevel::error) errors.push_back(line.text);
        return errors;
    }
    double ad_timer()
    {
        auto value = driver.inspector().resolve("ANIAMLFOOD.adTimer");
        return std::get<InspectValue>(value).number;
    }

    PlayDriver driver;
    Engine& engine = driver.engine();
    ANIAMLFOOD* food = nullptr;
    SceneObject* truck = nullptr;
    RigidBody* body = nullptr;
    VehicleController* vehicle = nullptr;
    int volumes_ = 0;
};

// ---- Start-up -----------------------------------------------------------------------------------

TEST_F(FeedingTest, StartUpSwitchesInOrder)
{
    struct Flip {
        std::pair<std::string, bool> what;
        float speed;
        int fps;
        bool engine_running;
        float far_clip;
    };
    std::vector<Flip> flips;
    engine.prefs().set_int(keys::gamesound, 1);
    launch(3, [&](ANIAMLFOOD& f) {
        // Give every step something to switch, so each one shows up.
        f.GAMEPLAYSOUND->set_active(true);
        f.TRAILER->set_active(false);
        f.CANVAS->set_active(true);
        f.CHECKPOINT[4].set_active(true);
        engine.set_game_speed(4.0f);
        engine.set_target_frame_rate(30);
        Camera& camera = require(f.rcc_cam->get<Camera>(), "the driving camera");
        VehicleController& car = require(f.PLAYER->get<VehicleController>(), "the truck's controller");
        engine.observe_activation([&flips, &camera, &car, this](const SceneObject& o, bool on) {
            flips.push_back({{o.name(), on}, engine.game_speed(), engine.target_frame_rate(), car.engine_running,
                             camera.far_clip});
        });
    });
    driver.frames(1);

    const std::vector<std::pair<std::string, bool>> expected{
        {food->GAMEPLAYSOUND->name(), false}, {food->LEVELS[3].name(), true},      {truck->name(), false},
        {truck->name(), true},                {food->TRAILER->name(), true},       {food->animalfeeds[2].name(), true},
        {food->skipbutton->name(), true},     {food->CUTSCENE[3].name(), true},    {food->CAM->name(), false},
        {food->CANVAS->name(), false},        {food->CHECKPOINT[4].name(), false},
        {food->adWarningText->name(), false}};
    std::vector<std::pair<std::string, bool>> seen;
    for (const Flip& f : flips) seen.push_back(f.what);
    ASSERT_EQ(seen, expected);

    EXPECT_EQ(flips[0].fps, 30) << "the sound comes before the speed and frame rate";
    EXPECT_EQ(flips[1].speed, 1.0f);
    EXPECT_EQ(flips[1].fps, 60);
    EXPECT_TRUE(flips[4].engine_running) << "the engine is stopped once the truck stands";
    EXPECT_FALSE(flips[5].engine_running) << "and before the introduction";
    EXPECT_EQ(flips[10].far_clip, 1000.0f) << "the view distance follows the introduction's first step";
    EXPECT_EQ(flips[11].far_clip, 300.0f);
    // The truck stands on its marker, the trailer hitched behind it.
    EXPECT_LT(glm::distance(truck->position(), food->POS[3].position()), 1e-3f);
    EXPECT_EQ(food->TRAILER->parent(), truck);
    EXPECT_THAT(error_lines(), IsEmpty());
}

struct SoundCase {
    std::optional<int> stored;
    bool in_scene;  // the sound object's state as built
    bool after;
};
void PrintTo(const SoundCase& c, std::ostream* os)
{
    *os << "gamesound " << (c.stored ? std::to_string(*c.stored) : "absent") << ", built "
        << (c.in_scene ? "on" : "off");
}

class FeedingSoundTest : public FeedingTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(FeedingSoundTest, TheSoundFollowsTheSettingAndOtherValuesLeaveItAlone)
{
    if (GetParam().stored) engine.prefs().set_int(keys::gamesound, *GetParam().stored);
    const bool in_scene = GetParam().in_scene;
    launch(1, [in_scene](ANIAMLFOOD& f) { f.GAMEPLAYSOUND->set_active(in_scene); });
    driver.frames(1);
    EXPECT_EQ(food->GAMEPLAYSOUND->active_self(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Settings, FeedingSoundTest,
                         ::testing::Values(SoundCase{std::nullopt, false, true}, SoundCase{0, false, true},
                                           SoundCase{1, true, false}, SoundCase{2, true, true},
                                           SoundCase{2, false, false}, SoundCase{-1, true, true}));

struct FarClipCase {
    int memory_mb;
    std::optional<float> far_clip;  // nullopt: the camera keeps its own
};
void PrintTo(const FarClipCase& c, std::ostream* os) { *os << c.memory_mb << " MB"; }

class FeedingFarClipTest : public FeedingTest, public ::testing::WithParamInterface<FarClipCase> {};

TEST_P(FeedingFarClipTest, ViewDistanceFollowsDeviceMemory)
{
    engine.services().set_device_memory_mb(GetParam().memory_mb);
    constexpr float unbanded = 640.0f;  // a distance no memory band gives
    launch(2, [](ANIAMLFOOD& f) { require(f.rcc_cam->get<Camera>(), "the driving camera").far_clip = unbanded; });
    driver.frames(1);
    EXPECT_EQ(food->rcc_cam->get<Camera>()->far_clip, GetParam().far_clip.value_or(unbanded));
}

INSTANTIATE_TEST_SUITE_P(MemoryBands, FeedingFarClipTest,
                         ::testing::Values(FarClipCase{5001, 400.0f}, FarClipCase{5000, std::nullopt},
                                           FarClipCase{4999, 300.0f}, FarClipCase{2051, 300.0f},
                                           FarClipCase{2050, std::nullopt}, FarClipCase{2049, 150.0f}));

class FeedingBadStoredLevelTest : public FeedingTest, public ::testing::WithParamInterface<int> {};

TEST_P(FeedingBadStoredLevelTest, SetsUpLevelZeroAndLogsTheStoredValue)
{
    const int stored = GetParam();
    launch(stored, [](ANIAMLFOOD& f) { f.PLAYER->set_position({50.0f, 0.0f, 50.0f}); });
    driver.frames(1);

    EXPECT_EQ(food->levelindex, 0);
    EXPECT_THAT(switched_on(food->LEVELS), ElementsAre(0));
    EXPECT_THAT(switched_on(food->CUTSCENE), ElementsAre(0));
    EXPECT_LT(glm::distance(truck->position(), food->POS[0].position()), 1e-3f);
    EXPECT_THAT(error_lines(), ElementsAre(HasSubstr("\"CurrentLevelGameplay1\" is " + std::to_string(stored))));
}

// 5 is what next leaves after the last level.
INSTANTIATE_TEST_SUITE_P(OutsideTheLevels, FeedingBadStoredLevelTest, ::testing::Values(-1, 5, 12));

// ---- Walks and the engine -----------------------------------------------------------------------

// Level 0: the driving view stays off after the introduction while the farmer walks, seen from
// behind him, to the truck; reaching it brings the driving view and the engine button, which
// starts the truck and shows where to drive.
TEST_F(FeedingTest, LevelZerosWalkReachesTheTruckAndBringsTheEngineButton)
{
    past_the_opening(0);
    ASSERT_TRUE(driver.click("@Start driving"));
    SceneObject& walk = food->thirdperson[0];
    ASSERT_TRUE(walk.active_self());
    EXPECT_FALSE(food->CAM->active_self());
    EXPECT_FALSE(food->ENGINEBUTTON->active_self());
    Walker& farmer = require(walk.children().front()->get<Walker>(), "the farmer's walker");
    const Camera* seen = engine.current_camera();
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->object().parent(), &farmer.object()) << "the walk is seen from behind the farmer";

    // Straight ahead, as the player would hold the key, until the truck hears him.
    farmer.throttle = 1.0f;
    ASSERT_TRUE(driver.run_until([&] { return !walk.active_self(); }, 10.0)) << "the farmer never reached the truck";
    EXPECT_TRUE(food->CAM->active_self());
    EXPECT_TRUE(food->ENGINEBUTTON->active_self());
    EXPECT_FALSE(vehicle->engine_running);

    vehicle->enabled = false;
    ASSERT_TRUE(driver.click("ENGINE"));
    EXPECT_FALSE(food->ENGINEBUTTON->active_self()) << "the button goes with its press";
    EXPECT_TRUE(vehicle->engine_running);
    EXPECT_TRUE(vehicle->enabled);
    EXPECT_TRUE(food->CANVAS->active_self());
    EXPECT_THAT(switched_on(food->CHECKPOINT), ElementsAre(0));
    EXPECT_THAT(error_lines(), IsEmpty());
}

// Level 2 as a player plays it: drive down the road until the arrival holds the truck, then walk
// the feeder from the truck's door to each piece of cow grass in turn.
TEST_F(FeedingTest, AFedLevelCanBeDrivenAndWalkedAsAPlayerWould)
{
    past_the_opening(2);
    ASSERT_TRUE(driver.click("ENGINE"));
    vehicle->throttle = 1.0f;
    ASSERT_TRUE(driver.run_until([&] { return body->kinematic; }, 30.0)) << "the truck never reached the animals";
    vehicle->throttle = 0.0f;
    driver.frames(2);
    ASSERT_TRUE(food->thirdperson[1].active_self());
    Walker& feeder = require(food->thirdperson[1].children().front()->get<Walker>(), "the feeder's walker");

    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("cow grass " + std::to_string(i));
        const Ref<SceneObject> piece = engine.find_object("Cow grass " + std::to_string(i));
        ASSERT_TRUE(piece);
        // Turn towards the piece, and walk once facing it.
        const bool reached = driver.run_until(
            [&] {
                if (!piece->active_self()) return true;
                const SceneObject& me = feeder.object();
                const glm::vec3 to = piece->position() - me.position();
                const glm::vec3 ahead = me.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
                const float angle = std::atan2(ahead.z * to.x - ahead.x * to.z, ahead.x * to.x + ahead.z * to.z);
                feeder.steering = std::clamp(angle * 3.0f, -1.0f, 1.0f);
                feeder.throttle = std::abs(angle) < 0.5f ? 1.0f : 0.0f;
                return false;
            },
            20.0);
        ASSERT_TRUE(reached);
    }
    feeder.throttle = 0.0f;
    driver.frames(2);
    EXPECT_TRUE(food->finishcutscene[0].active_self());
    EXPECT_THAT(error_lines(), IsEmpty());
}

// The engine button a second time repeats its effects and changes nothing else.
TEST_F(FeedingTest, TheEngineButtonPressedTwiceChangesNothingMore)
{
    past_the_opening(3);
    food->ENGINE();
    vehicle->engine_running = false;
    food->CANVAS->set_active(false);
    food->ENGINE();
    EXPECT_TRUE(vehicle->engine_running);
    EXPECT_TRUE(food->CANVAS->active_self());
    EXPECT_THAT(switched_on(food->CHECKPOINT), ElementsAre(4)) << "level 3 drives to entry 4, never to 3";
}

// Level 4 is played on foot: its engine button does nothing at all, and an arrival there only
// holds the truck.
TEST_F(FeedingTest, LevelFoursEngineButtonDoesNothingAndItsArrivalOnlyHoldsTheTruck)
{
    past_the_opening(4);
    vehicle->enabled = false;
    EXPECT_THAT(switched_on(food->CHECKPOINT), ElementsAre(5));
    food->ENGINE();
    EXPECT_FALSE(vehicle->engine_running);
    EXPECT_FALSE(vehicle->enabled);
    EXPECT_FALSE(food->CANVAS->active_self());
    EXPECT_THAT(switched_on(food->CHECKPOINT), ElementsAre(5));

    vehicle->engine_running = true;  // as after a resume
    Collider& arrival = touch("completeanimal");
    driver.run(1.0);
    EXPECT_TRUE(body->kinematic);
    EXPECT_FALSE(vehicle->engine_running);
    EXPECT_FALSE(arrival.object().active_self());
    EXPECT_FALSE(food->thirdperson[1].active_self());
    EXPECT_THAT(switched_on(food->finishcutscene), IsEmpty());
    EXPECT_TRUE(food->CAM->active_self());
    EXPECT_THAT(error_lines(), IsEmpty());
}

// The truck answers its two tags exactly: each starts its sequence once, and a tag differing
// only in capitals, or another tag, does nothing.
TEST_F(FeedingTest, TheTruckAnswersOnlyItsTwoTagsExactlyAndEachVolumeOnce)
{
    struct Case {
        const char* tag;
        bool holds;     // the truck is held still, engine off
        bool walk_end;  // thirddelay ran: the engine button shows
        bool switched_off;
    };
    const Case cases[] = {
        {"completeanimal", true, false, true}, {"thirdperson", false, true, true},
        {"CompleteAnimal", false, false, false}, {"Thirdperson", false, false, false},
        {"grass", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        past_the_opening(1);
        vehicle->engine_running = true;
        Collider& volume = touch(c.tag);
        EXPECT_EQ(body->kinematic, c.holds);
        EXPECT_EQ(vehicle->engine_running, !c.holds);
        EXPECT_EQ(food->finishcutscene[1].active_self(), c.holds) << "level 1's arrival sequence";
        EXPECT_EQ(food->ENGINEBUTTON->active_self(), c.walk_end);
        EXPECT_EQ(volume.object().active_self(), !c.switched_off);
    }
}

TEST_F(FeedingTest, PauseAndResumeAfterTheArrivalMakeTheTruckMovableAgain)
{
    past_the_opening(1);
    ASSERT_TRUE(driver.click("ENGINE"));
    touch("completeanimal");
    ASSERT_TRUE(body->kinematic);
    food->controls().pause();
    driver.run(6.0 + slack);
    EXPECT_TRUE(food->panels[1].active_self());
    food->controls().RESUME();
    EXPECT_FALSE(body->kinematic);
    EXPECT_TRUE(vehicle->engine_running);
    EXPECT_TRUE(food->CANVAS->active_self());
}

// ---- On foot ----------------------------------------------------------------------------------

// The food gathered reads the collector's shared count against the threshold of the one tag it
// listens for, and stops at it while the collector counts on.
TEST_F(FeedingTest, TheFoodGatheredIsTheCollectorsCountOfItsOneTagsThreshold)
{
    struct Case {
        const char* tag;
        const char* tag1;
        const char* tag2;
        int index;
        const char* shown;
    };
    const Case cases[] = {
        {"grass", "", "", 0, "0 / 4"},    {"grass", "", "", 3, "3 / 4"}, {"grass", "", "", 9, "4 / 4"},
        {"", "cowgrass", "", 5, "5 / 6"}, {"", "", "mixfood", 4, "4 / 4"}, {"", "", "mixfood", -2, "0 / 4"},
    };
    for (const Case& c : cases) {
        MultiTriggerSwap& collector = engine.create_object("collector").add<MultiTriggerSwap>();
        collector.targetTag = c.tag;
        collector.targetTag1 = c.tag1;
        collector.targetTag2 = c.tag2;
        collector.currentIndex = c.index;
        EXPECT_EQ(FoodGathered::gathered(collector), c.shown) << c.tag << c.tag1 << c.tag2 << " at " << c.index;
    }
}

// In the scene it shows only while the level's collector is out, and counts what it takes.
TEST_F(FeedingTest, TheFoodGatheredShowsOnFootOnlyAndCountsThePiecesTaken)
{
    past_the_opening(2);
    const SceneObject& panel = require(engine.find_object("Food gathered panel"), "the food gathered");
    const TextBase& count = require(require(engine.find_object("Food gathered count"), "its object").get<Text>(), "its count");
    ASSERT_TRUE(driver.click("ENGINE"));
    driver.frames(1);
    EXPECT_FALSE(panel.active_in_hierarchy()) << "while driving";
    touch("completeanimal");
    driver.frames(2);
    ASSERT_TRUE(food->thirdperson[1].active_self());
    EXPECT_TRUE(panel.active_in_hierarchy());
    EXPECT_EQ(count.text, "0 / 6");
    collect("Cow grass", 2);
    EXPECT_EQ(count.text, "2 / 6");
    collect("Grass", 1);  // level 0's food: not this collector's
    EXPECT_EQ(count.text, "2 / 6");
    collect("Cow grass", 6);  // the rest (the two taken are gone)
    EXPECT_EQ(count.text, "6 / 6");
    driver.run(9);  // the feeding's end takes the walker in
    EXPECT_FALSE(panel.active_in_hierarchy());
}

// The feeder meets the truck and the paddock's fence where they are drawn, at level 4's slant,
// and is stopped by both.
TEST_F(FeedingTest, TheFeederIsStoppedByTheTruckAndTheFence)
{
    past_the_opening(4);
    ASSERT_TRUE(driver.click("ENGINE"));
    driver.frames(1);
    Walker& feeder = require(food->thirdperson[1].children().front()->get<Walker>(), "the feeder's walker");
    SceneObject& me = feeder.object();
    // Where the feeder stands across the truck's width (its own right is +X).
    auto across_truck = [&] { return (glm::inverse(truck->rotation()) * (me.position() - truck->position())).x; };
    auto face_and_walk = [&](float yaw_to_truck, double seconds) {
        me.set_rotation(truck->rotation() * from_euler_degrees({0.0f, yaw_to_truck, 0.0f}));
        feeder.throttle = 1.0f;
        driver.run(seconds);
        feeder.throttle = 0.0f;
    };
    face_and_walk(-90.0f, 3.0);  // back at the truck's door
    EXPECT_GT(across_truck(), 1.3f + feeder.radius - 0.01f) << "through the truck";
    EXPECT_LT(across_truck(), 1.3f + feeder.radius + 0.1f);
    face_and_walk(90.0f, 8.0);  // out, past the food, to the animals
    const SceneObject& paddock = require(engine.find_object("Paddock 4"), "level 4's paddock");
    const float to_fence = (glm::inverse(paddock.rotation()) * (me.position() - paddock.position())).x;
    EXPECT_LT(to_fence, -8.2f - feeder.radius + 0.01f) << "into the paddock";
    EXPECT_GT(to_fence, -8.2f - feeder.radius - 0.1f);
}

// ---- Skip -------------------------------------------------------------------------------------

TEST_F(FeedingTest, SkipRunsTheIntroductionTwentyTimesFasterUntilOk)
{
    start(2);
    ASSERT_TRUE(driver.click("skip"));
    EXPECT_EQ(engine.game_speed(), 20.0f);
    EXPECT_FALSE(food->skipbutton->active_self());
    EXPECT_TRUE(food->skippanel->active_self());
    EXPECT_THAT(switched_on(food->CUTSCENE), ElementsAre(2)) << "the cutscene plays on, faster";

    // The 10 s introduction passes in half a second.
    driver.run(0.5 - slack);
    EXPECT_THAT(switched_on(food->instruction), IsEmpty());
    driver.run(2 * slack);
    EXPECT_THAT(switched_on(food->instruction), ElementsAre(2));
    EXPECT_EQ(engine.game_speed(), 20.0f) << "only ok brings the speed back";
    EXPECT_TRUE(food->skippanel->active_self());

    ASSERT_TRUE(driver.click("ok"));
    EXPECT_EQ(engine.game_speed(), 1.0f);
    EXPECT_FALSE(food->skippanel->active_self());
}

TEST_F(FeedingTest, SkipOutsideTheLevelsDoesNothing)
{
    start(3);
    for (int bad : {-1, 5, 12}) {
        SCOPED_TRACE("levelindex " + std::to_string(bad));
        food->levelindex = bad;
        ASSERT_TRUE(driver.click("skip"));
        EXPECT_EQ(engine.game_speed(), 1.0f);
        EXPECT_TRUE(food->skipbutton->active_self());
        EXPECT_FALSE(food->skippanel->active_self());
    }
}

// The reward delivery reaches the feeding controller through the advertising layer's table:
// codes 10 to 14 fast-forward the introduction of the level being played, and only that one.
TEST_F(FeedingTest, AFeedingRewardCodeFastForwardsOnlyTheLevelBeingPlayed)
{
    for (const auto& [code, speed] : {std::pair{12, 1.0f}, std::pair{2, 1.0f}, std::pair{16, 1.0f},
                                      std::pair{14, 20.0f}}) {
        SCOPED_TRACE("code " + std::to_string(code));
        start(4);
        deliver_reward(code, engine.prefs());
        EXPECT_EQ(engine.game_speed(), speed);
        EXPECT_EQ(food->skippanel->active_self(), speed == 20.0f);
    }
}

// ---- Finish -----------------------------------------------------------------------------------

// The feeding's end runs on the food collector, on the walker; its delayed call of completegame
// is the controller's, so the progress is recorded even when the walker goes before it is due.
TEST_F(FeedingTest, TheUnlockCallOutlivesTheFeedingRoutineThatAskedForIt)
{
    past_the_opening(0);
    engine.prefs().set_int(keys::UnlockLevelGamePLay1, 0);
    SceneObject& on_foot = food->thirdperson[1];
    on_foot.set_active(true);
    collect("Grass", 4);
    ASSERT_TRUE(food->finishcutscene[0].active_self()) << "the fourth piece starts the feeding's end";
    on_foot.set_active(false);  // the routine on the collector stops here
    driver.run(0.6);
    EXPECT_EQ(engine.prefs().get_int(keys::UnlockLevelGamePLay1), 1);
    driver.run(8.0);
    EXPECT_TRUE(food->finishcutscene[0].active_self()) << "the stopped routine never ended the cutscene";
    EXPECT_FALSE(food->dummyloading->active_self());
}

// Level 3's finish records nothing, and the counter stays where it stood.
TEST_F(FeedingTest, UnlockRuleByLevel)
{
    struct Case {
        int level;
        int current;
        int counter;
        int after;
    };
    const Case cases[] = {
        {1, 1, 1, 2},  // the frontier moves on
        {1, 1, 3, 3},  // a replay changes nothing
        {3, 3, 3, 3},  // level 3 records no progress
        {2, 2, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", counter " + std::to_string(c.counter));
        past_the_opening(c.level);
        engine.prefs().set_int(keys::CurrentLevelGameplay1, c.current);
        engine.prefs().set_int(keys::UnlockLevelGamePLay1, c.counter);
        if (c.level == 2) {
            // Level 2 ends on foot: its collector's sixth piece.
            food->thirdperson[1].set_active(true);
            collect("Cow grass", 6);
        } else {
            ASSERT_TRUE(driver.click("ENGINE"));
            touch("completeanimal");
        }
        driver.run(1.0);
        EXPECT_EQ(engine.prefs().get_int(keys::UnlockLevelGamePLay1), c.after);
    }
}

// Unlike the transport mode, the level's end keeps the advert timer counting: a timed advert,
// with its warning, can come while the level-complete panel is up.
TEST_F(FeedingTest, TheTimedAdvertKeepsCountingOnTheLevelCompletePanel)
{
    past_the_opening(3);
    ASSERT_TRUE(driver.click("ENGINE"));
    touch("completeanimal");
    driver.run(7.0 + 2.0 + 6.0 + slack);
    ASSERT_TRUE(food->panels[0].active_self());
    EXPECT_TRUE(food->isGameplayActive);

    const double counted = ad_timer();
    driver.run(1.0);
    EXPECT_NEAR(ad_timer(), counted + 1.0, 2 * frame_seconds);
    // Bring the advert 2.5 s ahead: its warning shows at once, and the timer starts over at it.
    food->adInterval = static_cast<float>(ad_timer() + 2.5);
    driver.frames(1);
    EXPECT_TRUE(food->adWarningText->active_self());
    driver.run(2.5);
    EXPECT_LT(ad_timer(), 0.1);
    EXPECT_FALSE(food->adWarningText->active_self());
}

// ---- Shared instances ---------------------------------------------------------------------------

TEST_F(FeedingTest, InstancesFollowTheSceneAcrossAReload)
{
    start(1);
    ASSERT_EQ(ANIAMLFOOD::Instance(), food);
    ASSERT_EQ(ANIMALFOODPLAYER::Instance(), truck->get<ANIMALFOODPLAYER>());
    const Ref<ANIAMLFOOD> first = food;
    engine.load_scene("AnimalFood");
    driver.frames(1);
    ASSERT_EQ(first.get_if(), nullptr);
    EXPECT_EQ(ANIAMLFOOD::Instance(), engine.find_component<ANIAMLFOOD>());
    EXPECT_EQ(ANIMALFOODPLAYER::Instance(), engine.find_component<ANIMALFOODPLAYER>());
    EXPECT_NE(ANIAMLFOOD::Instance(), nullptr);
}

}  // namespace
}  // namespace wh
