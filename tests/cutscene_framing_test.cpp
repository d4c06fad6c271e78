// Every cutscene with an animal in it shows the animal: the eight stops of the transport levels,
// reached by driving the truck into them, and every cutscene of the feeding levels, reached as a
// player reaches it. In the middle of each, at every window shape, the animal's box lies wholly
// in the view the player sees, it fills at least a twentieth of the view's height, and the line
// of sight to its middle runs through no part of the truck or its trailer.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/play_driver.h"
#include "core/store_keys.h"
#include "feeding/aniamlfood.h"
#include "feeding/multi_trigger_swap.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/vehicle_controller.h"
#include "platform/walker.h"
#include "support/camera_view.h"
#include "transport/gameplay.h"

namespace wh {
namespace {

using testing::aspects;

// The truck's and trailer's visuals, with whatever the trailer carries.
std::vector<const Visual*> rig_visuals(const SceneObject& truck, const SceneObject& trailer)
{
    std::vector<const Visual*> visuals{truck.get<Visual>(), trailer.get<Visual>()};
    for (const SceneObject* load : trailer.children())
        if (load->active_in_hierarchy() && load->get<Visual>() != nullptr) visuals.push_back(load->get<Visual>());
    return visuals;
}

// Judges the view shown now: it is `cutscene`'s, and it frames each of `animals` whole, large
// enough and in plain sight past the rig.
void expect_framed(const Engine& engine, const SceneObject& cutscene, const std::vector<const Visual*>& animals,
                   const std::vector<const Visual*>& rig)
{
    const Camera* camera = engine.current_camera();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(&camera->object(), &cutscene) << "the view shown is " << camera->object().name();
    const glm::vec3 eye = camera->object().position();
    float smallest = 1.0f;
    for (const Visual* animal : animals) {
        SCOPED_TRACE(animal->object().name());
        const testing::WorldBox box = testing::world_box(*animal);
        for (const auto& [shape, aspect] : aspects) {
            const testing::ScreenBox seen = testing::project(*camera, aspect, box);
            EXPECT_TRUE(seen.inside()) << "at " << shape << (seen.in_front ? "" : " partly behind the camera,")
                                       << " the animal spans (" << seen.min.x << ", " << seen.min.y << ") to ("
                                       << seen.max.x << ", " << seen.max.y << ") of the view";
            smallest = std::min(smallest, seen.in_front ? seen.height() : 0.0f);
        }
        for (const Visual* part : rig)
            EXPECT_FALSE(testing::line_crosses(*part, eye, box.centre()))
                << "the line of sight runs through " << part->object().name();
    }
    EXPECT_GE(smallest, 0.05f) << "the animal's share of the view's height";
    ::testing::Test::RecordProperty("height_share_percent", std::to_string(smallest * 100.0f));
}

// ---- Transport: the eight animal stops ----------------------------------------------------------

struct Stop {
    const char* animal;
    int level;
    int cube;      // GAMEPLAY.cubes entry
    int cutscene;  // GAMEPLAY.CUTSCENESTART entry
    double wait;   // seconds the cutscene lasts
};
void PrintTo(const Stop& s, std::ostream* os) { *os << s.animal; }

constexpr Stop stops[] = {
    {"bear", 0, 0, 1, 10},      {"elephant", 1, 1, 3, 8}, {"lion", 2, 2, 5, 19}, {"wolf", 3, 3, 7, 9},
    {"eagle", 5, 4, 10, 21},    {"crocodile", 6, 5, 12, 10}, {"fox", 7, 6, 14, 13}, {"hippo", 8, 7, 16, 9},
};

class AnimalStop : public ::testing::TestWithParam<Stop> {
protected:
    PlayDriver driver;
    Engine& engine = driver.engine();
};

TEST_P(AnimalStop, DrivenIntoTheCutsceneShowsTheAnimal)
{
    const Stop& s = GetParam();
    engine.prefs().set_int(keys::CurrentLevelGameplay, s.level);
    driver.launch("GAMEPLAY");
    GAMEPLAY& game = *engine.find_component<GAMEPLAY>();
    // The opening plays to its end, then the instruction's button starts the engine.
    ASSERT_TRUE(driver.run_until([&] { return game.instruction[s.level].active_self(); }, 30.0));
    ASSERT_TRUE(driver.click("engine"));
    // Full throttle down the road until the animal stops the truck.
    game.PLAYER->get<VehicleController>()->throttle = 1.0f;
    ASSERT_TRUE(driver.run_until([&] { return game.CUTSCENESTART[s.cutscene].active_self(); }, 40.0));
    driver.run(s.wait / 2);
    ASSERT_TRUE(game.CUTSCENESTART[s.cutscene].active_self());
    expect_framed(engine, game.CUTSCENESTART[s.cutscene], {game.cubes[s.cube].get<Visual>()},
                  rig_visuals(*game.PLAYER, *game.trailer));
}

INSTANTIATE_TEST_SUITE_P(EveryStop, AnimalStop, ::testing::ValuesIn(stops),
                         [](const ::testing::TestParamInfo<Stop>& info) { return std::string(info.param.animal); });

// ---- Feeding: every cutscene, with the herd it is about -----------------------------------------

struct FeedingLevel {
    int level;
    double opening;  // seconds the introduction lasts
    int finish;      // finishcutscene entry
    double finish_seconds;
    bool drives;   // whether the truck drives to the animals (level 4 is played on foot from its start)
    bool on_foot;  // whether the feeding is done on foot, gathering food
};
void PrintTo(const FeedingLevel& l, std::ostream* os) { *os << "level " << l.level; }

constexpr FeedingLevel feeding_levels[] = {
    {0, 19, 0, 8, true, true},  {1, 12, 1, 8, true, false}, {2, 10, 0, 8, true, true},
    {3, 10, 2, 7, true, false}, {4, 13, 0, 8, false, true},
};

class FeedingCutscenes : public ::testing::TestWithParam<FeedingLevel> {
protected:
    void SetUp() override
    {
        engine.prefs().set_int(keys::CurrentLevelGameplay1, GetParam().level);
        driver.launch("AnimalFood");
        food = engine.find_component<ANIAMLFOOD>();
        ASSERT_NE(food, nullptr);
        const SceneObject* herd = engine.find_object("Herd " + std::to_string(GetParam().level));
        ASSERT_NE(herd, nullptr);
        for (const SceneObject* animal : herd->children()) herd_.push_back(animal->get<Visual>());
        ASSERT_EQ(herd_.size(), 3u);
    }
    std::vector<const Visual*> rig() const { return rig_visuals(*food->PLAYER, *food->TRAILER); }
    // The player walks, drives and gathers until the finishing cutscene plays.
    void play_to_the_finish();

    PlayDriver driver;
    Engine& engine = driver.engine();
    ANIAMLFOOD* food = nullptr;
    std::vector<const Visual*> herd_;
};

void FeedingCutscenes::play_to_the_finish()
{
    const FeedingLevel& l = GetParam();
    ASSERT_TRUE(driver.run_until([&] { return food->instruction[l.level].active_self(); }, l.opening));
    if (l.level == 0) {
        // The instruction only closes; the farmer walks straight ahead to the truck.
        ASSERT_TRUE(driver.click("@Start driving"));
        Walker* farmer = food->thirdperson[0].children().front()->get<Walker>();
        ASSERT_NE(farmer, nullptr);
        farmer->throttle = 1.0f;
        ASSERT_TRUE(driver.run_until([&] { return food->ENGINEBUTTON->active_self(); }, 20.0));
    }
    ASSERT_TRUE(driver.click("ENGINE"));
    if (l.drives) {
        food->PLAYER->get<VehicleController>()->throttle = 1.0f;
        ASSERT_TRUE(driver.run_until([&] { return !food->CAM->active_self(); }, 40.0)) << "the arrival";
    }
    if (!l.on_foot) return;
    // Each piece of the level's food into the basket that takes it.
    ASSERT_TRUE(driver.run_until([&] { return food->thirdperson[1].active_in_hierarchy(); }, 1.0));
    const char* tags[] = {"grass", "", "cowgrass", "", "mixfood"};
    const std::string tag = tags[l.level];
    const Collider* basket = nullptr;
    for (Component* c : engine.components())
        if (auto* swap = dynamic_cast<MultiTriggerSwap*>(c);
            swap != nullptr && (swap->targetTag == tag || swap->targetTag1 == tag || swap->targetTag2 == tag))
            basket = swap->object().get<Collider>();
    ASSERT_NE(basket, nullptr);
    for (SceneObject* piece : engine.objects()) {
        if (piece->tag() != tag || !piece->active_in_hierarchy()) continue;
        engine.physics().place_inside(*piece, *basket);
        driver.run(0.1);
    }
}

TEST_P(FeedingCutscenes, TheIntroductionShowsTheAnimalsFedInTheLevel)
{
    driver.run(GetParam().opening / 2);
    expect_framed(engine, food->CUTSCENE[GetParam().level], herd_, rig());
}

TEST_P(FeedingCutscenes, TheFinishShowsTheAnimalsFed)
{
    const FeedingLevel& l = GetParam();
    play_to_the_finish();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver.run_until([&] { return food->finishcutscene[l.finish].active_self(); }, 1.0));
    driver.run(l.finish_seconds / 2);
    ASSERT_TRUE(food->finishcutscene[l.finish].active_self());
    expect_framed(engine, food->finishcutscene[l.finish], herd_, rig());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FeedingCutscenes, ::testing::ValuesIn(feeding_levels),
                         [](const ::testing::TestParamInfo<FeedingLevel>& info) {
                             return "level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace wh
