// The transport level controller in the real "GAMEPLAY" scene: set-up, openings and skipping.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "app/play_driver.h"
#include "content/gameplay_scene.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "core/store_keys.h"
#include "transport/gameplay.h"

namespace wh {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr double frame_seconds = 1.0 / 60;
// Room either side of a due time: a wait may end a frame or two late, never seconds.
constexpr double slack = 3 * frame_seconds;

// Each level's opening: the cutscene it plays and its wait, in game seconds.
struct Opening {
    int level;
    int cutscene;
    double wait;
};
void PrintTo(const Opening& o, std::ostream* os)
{
    *os << "level " << o.level << ", cutscene " << o.cutscene << ", " << o.wait << " s";
}
constexpr Opening openings[] = {{0, 0, 16.17}, {1, 2, 12},  {2, 4, 15},  {3, 6, 22},  {4, 8, 17},
                                {5, 9, 19},    {6, 11, 19}, {7, 13, 20}, {8, 15, 9},  {9, 17, 19}};

// Skipping level 0 runs the game 17 times faster, every other level 30 times.
float skip_speed(int level) { return level == 0 ? 17.0f : 30.0f; }

// Indices of the list's entries whose own flag is on.
std::vector<int> switched_on(const RefList<SceneObject>& list)
{
    std::vector<int> on;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[static_cast<long long>(i)].active_self()) on.push_back(static_cast<int>(i));
    return on;
}

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
};
Pose pose_of(const SceneObject& o) { return {o.position(), o.rotation()}; }

void expect_pose(const Pose& got, const Pose& want)
{
    EXPECT_NEAR(got.position.x, want.position.x, 1e-4);
    EXPECT_NEAR(got.position.y, want.position.y, 1e-4);
    EXPECT_NEAR(got.position.z, want.position.z, 1e-4);
    // q and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(got.rotation, want.rotation)), 1.0f, 1e-5f);
}

class GameplayTest : public ::testing::Test {
protected:
    GameplayTest() { engine.services().set_device_memory_mb(4000); }

    // Builds and starts the scene with `level` stored (nullopt: nothing stored). `shape` sees
    // the built scene before it starts, as if the scene had been made that way.
    void launch(std::optional<int> level, std::function<void(GAMEPLAY&)> shape = {})
    {
        if (level) engine.prefs().set_int(keys::CurrentLevelGameplay, *level);
        engine.scenes().add("GAMEPLAY", [shape](Engine& e) {
            content::build_gameplay_scene(e);
            if (shape) shape(require(e.find_component<GAMEPLAY>(), "the scene's GAMEPLAY"));
        });
        driver.launch("GAMEPLAY");
        game = &require(engine.find_component<GAMEPLAY>(), "the scene's GAMEPLAY");
    }
    // Builds the scene and runs its first frame.
    void start(std::optional<int> level)
    {
        launch(level);
        driver.frames(1);
    }
    std::vector<std::string> error_lines()
    {
        std::vector<std::string> errors;
        for (const LogLine& line : engine.log().lines())
            if (line.level == LogLevel::error) errors.push_back(line.text);
        return errors;
    }

    PlayDriver driver;
    Engine& engine = driver.engine();
    GAMEPLAY* game = nullptr;
};

// ---- Set-up -----------------------------------------------------------------------------------

TEST_F(GameplayTest, SetUpSwitchesInOrderBeforeTheOpening)
{
    struct Flip {
        std::pair<std::string, bool> what;
        float speed;
        int fps;
        float far_clip;
    };
    std::vector<Flip> flips;
    launch(7, [&](GAMEPLAY& g) {
        // Give every step something to switch, so each one shows up.
        g.animal[0].set_active(true);
        g.canvas->set_active(true);
        engine.set_game_speed(4.0f);
        Camera& camera = require(g.rcc_cam->get<Camera>(), "the driving camera");
        engine.observe_activation([&flips, &camera, this](const SceneObject& o, bool on) {
            flips.push_back({{o.name(), on}, engine.game_speed(), engine.target_frame_rate(), camera.far_clip});
        });
    });
    driver.frames(1);

    const std::vector<std::pair<std::string, bool>> expected{
        {game->LEVELS[7].name(), true},          {game->PLAYER->name(), false},
        {game->PLAYER->name(), true},            {game->trailer->name(), false},
        {game->trailer->name(), true},           {game->adWarningText->name(), false},
        {game->animal[0].name(), false},         {game->jail->name(), true},
        {game->cam->name(), false},              {game->canvas->name(), false},
        {game->CUTSCENESTART[13].name(), true},  {game->skipbutton->name(), true}};
    std::vector<std::pair<std::string, bool>> seen;
    for (const Flip& f : flips) seen.push_back(f.what);
    ASSERT_EQ(seen, expected);

    // Speed and frame rate come before anything is switched; the view distance after the
    // trailer is placed and before the advert warning goes.
    EXPECT_EQ(flips.front().speed, 1.0f);
    EXPECT_EQ(flips.front().fps, 60);
    EXPECT_EQ(flips[4].far_clip, 1000.0f);
    EXPECT_EQ(flips[5].far_clip, 300.0f);
    EXPECT_THAT(error_lines(), IsEmpty());
}

TEST_F(GameplayTest, NoStoredLevelSetsUpLevelZeroQuietly)
{
    start(std::nullopt);

    EXPECT_EQ(game->LEVELINDEX, 0);
    EXPECT_THAT(switched_on(game->LEVELS), ElementsAre(0));
    EXPECT_THAT(switched_on(game->CUTSCENESTART), ElementsAre(0));
    EXPECT_THAT(error_lines(), IsEmpty());
}

class BadStoredLevelTest : public GameplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(BadStoredLevelTest, SetsUpLevelZeroAndLogsTheStoredValue)
{
    const int stored = GetParam();
    launch(stored, [](GAMEPLAY& g) { g.PLAYER->set_position({50.0f, 0.0f, 50.0f}); });
    driver.frames(1);

    EXPECT_EQ(game->LEVELINDEX, 0);
    EXPECT_THAT(switched_on(game->LEVELS), ElementsAre(0));
    EXPECT_THAT(switched_on(game->CUTSCENESTART), ElementsAre(0));
    expect_pose(pose_of(*game->PLAYER), pose_of(game->POS[0]));
    EXPECT_THAT(error_lines(), ElementsAre(HasSubstr(std::to_string(stored))));
}

INSTANTIATE_TEST_SUITE_P(OutsideTheLevels, BadStoredLevelTest, ::testing::Values(-1, 10, 12));

struct FarClipCase {
    int memory_mb;
    std::optional<float> far_clip;  // nullopt: the camera keeps its own
};
void PrintTo(const FarClipCase& c, std::ostream* os) { *os << c.memory_mb << " MB"; }

class FarClipTest : public GameplayTest, public ::testing::WithParamInterface<FarClipCase> {};

TEST_P(FarClipTest, ViewDistanceFollowsDeviceMemory)
{
    engine.services().set_device_memory_mb(GetParam().memory_mb);
    constexpr float unbanded = 640.0f;  // a distance no memory band gives
    launch(4, [](GAMEPLAY& g) { require(g.rcc_cam->get<Camera>(), "the driving camera").far_clip = unbanded; });
    Camera& camera = require(game->rcc_cam->get<Camera>(), "the driving camera");
    driver.frames(1);

    EXPECT_EQ(camera.far_clip, GetParam().far_clip.value_or(unbanded));
}

INSTANTIATE_TEST_SUITE_P(MemoryBands, FarClipTest,
                         ::testing::Values(FarClipCase{16000, 400.0f}, FarClipCase{5001, 400.0f},
                                           FarClipCase{5000, std::nullopt}, FarClipCase{4999, 300.0f},
                                           FarClipCase{3000, 300.0f}, FarClipCase{2051, 300.0f},
                                           FarClipCase{2050, std::nullopt}, FarClipCase{2049, 150.0f},
                                           FarClipCase{512, 150.0f}));

// animal[0] and jail by level, each starting both on and off in the scene.
class ZooAndJailTest : public GameplayTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(ZooAndJailTest, FollowTheLevel)
{
    const auto [level, scene_state] = GetParam();
    launch(level, [scene_state = scene_state](GAMEPLAY& g) {
        g.animal[0].set_active(scene_state);
        g.jail->set_active(scene_state);
    });
    driver.frames(1);

    const bool animal = level == 0 ? scene_state : level == 1;
    const bool jail = level <= 6 ? scene_state : level == 7;
    EXPECT_EQ(game->animal[0].active_self(), animal);
    EXPECT_EQ(game->jail->active_self(), jail);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ZooAndJailTest, ::testing::Combine(::testing::Range(0, 10), ::testing::Bool()));

TEST_F(GameplayTest, InstanceFollowsTheSceneAcrossAReload)
{
    start(2);
    ASSERT_EQ(GAMEPLAY::Instance(), game);
    const Ref<GAMEPLAY> first = game;
    // The reload is built while blocks the size of a controller are held, so the new controller
    // cannot take the old one's memory and a stale pointer cannot pass for it.
    std::vector<std::unique_ptr<char[]>> held;
    engine.scenes().add("GAMEPLAY", [&held](Engine& e) {
        for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<char[]>(sizeof(GAMEPLAY)));
        content::build_gameplay_scene(e);
    });

    engine.load_scene("GAMEPLAY");
    driver.frames(1);

    ASSERT_EQ(first.get_if(), nullptr) << "the first scene's controller should be gone";
    GAMEPLAY* second = GAMEPLAY::Instance();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second, engine.find_component<GAMEPLAY>());
    EXPECT_TRUE(second->active());
}

// ---- Per level ----------------------------------------------------------------------------------

class LevelTest : public GameplayTest, public ::testing::WithParamInterface<Opening> {};

TEST_P(LevelTest, SwitchesOnOnlyItsOwnLevel)
{
    const int k = GetParam().level;
    start(k);

    EXPECT_EQ(game->LEVELINDEX, k);
    EXPECT_THAT(switched_on(game->LEVELS), ElementsAre(k));
    EXPECT_THAT(error_lines(), IsEmpty());
}

TEST_P(LevelTest, PutsTruckAndTrailerOnItsMarkersWhileSwitchedOff)
{
    const int k = GetParam().level;
    struct Flip {
        const SceneObject* object;
        bool on;
        Pose pose;
    };
    std::vector<Flip> flips;
    Pose truck_before;
    Pose trailer_before;
    Pose trailer_local;
    launch(k, [&](GAMEPLAY& g) {
        // Under a moved, turned parent only the markers' world pose is the right one.
        SceneObject* markers = g.POS[k].parent();
        ASSERT_NE(markers, nullptr);
        markers->set_position({120.0f, 3.0f, -45.0f});
        markers->set_rotation(from_euler_degrees({10.0f, 70.0f, 5.0f}));
        // Truck and trailer start well away from any marker.
        g.PLAYER->set_position({-7.0f, 1.0f, 3.0f});
        g.PLAYER->set_rotation(from_euler_degrees({0.0f, 200.0f, 0.0f}));
        g.trailer->set_position({-7.0f, 1.0f, 12.0f});
        g.trailer->set_rotation(from_euler_degrees({0.0f, 160.0f, 0.0f}));
        truck_before = pose_of(*g.PLAYER);
        trailer_before = pose_of(*g.trailer);
        trailer_local = {g.trailer->local_position(), g.trailer->local_rotation()};
        const SceneObject* truck = g.PLAYER.get_if();
        const SceneObject* trailer = g.trailer.get_if();
        engine.observe_activation([&flips, truck, trailer](const SceneObject& o, bool on) {
            if (&o == truck || &o == trailer) flips.push_back({&o, on, pose_of(o)});
        });
    });
    driver.frames(1);

    // The trailer rides on the truck: placing the truck first carries it along, hidden with the
    // truck, so it is switched off where the truck left it and only then moved to its own marker.
    if (game->trailer->parent() == &game->PLAYER.get()) {
        const Pose truck_marker = pose_of(game->POS[k]);
        trailer_before = {truck_marker.position + truck_marker.rotation * trailer_local.position,
                          truck_marker.rotation * trailer_local.rotation};
    }
    const struct {
        const SceneObject& object;
        const SceneObject& marker;
        Pose before;
    } moved[] = {{*game->PLAYER, game->POS[k], truck_before}, {*game->trailer, game->TRAILERPOS[k], trailer_before}};
    for (const auto& m : moved) {
        SCOPED_TRACE(m.object.name());
        const Pose marker = pose_of(m.marker);
        expect_pose(pose_of(m.object), marker);
        EXPECT_TRUE(m.object.active_self());

        std::vector<Flip> own;
        for (const Flip& f : flips)
            if (f.object == &m.object) own.push_back(f);
        ASSERT_EQ(own.size(), 2u);
        EXPECT_FALSE(own[0].on);
        expect_pose(own[0].pose, m.before);  // switched off before it moved
        EXPECT_TRUE(own[1].on);
        expect_pose(own[1].pose, marker);  // switched on once in place
    }
}

TEST_P(LevelTest, PlaysItsCutsceneForItsWaitThenShowsItsInstruction)
{
    const auto [k, c, wait] = GetParam();
    launch(k, [](GAMEPLAY& g) { g.canvas->set_active(true); });
    driver.frames(1);

    auto expect_cutscene_playing = [&, c = c] {
        EXPECT_THAT(switched_on(game->CUTSCENESTART), ElementsAre(c));
        EXPECT_TRUE(game->skipbutton->active_self());
        EXPECT_FALSE(game->cam->active_self());
        EXPECT_FALSE(game->canvas->active_self());
        EXPECT_THAT(switched_on(game->instruction), IsEmpty());
    };
    {
        SCOPED_TRACE("at the start");
        expect_cutscene_playing();
    }
    driver.run(wait - slack);
    {
        SCOPED_TRACE("shortly before the wait ends");
        expect_cutscene_playing();
    }
    driver.run(2 * slack);
    EXPECT_THAT(switched_on(game->CUTSCENESTART), IsEmpty());
    EXPECT_FALSE(game->skipbutton->active_self());
    EXPECT_TRUE(game->cam->active_self());
    EXPECT_THAT(switched_on(game->instruction), ElementsAre(k));
    EXPECT_FALSE(game->canvas->active_self()) << "the controls wait for the instruction's button";
}

TEST_P(LevelTest, SkipButtonFastForwardsTheOpening)
{
    const auto [k, c, wait] = GetParam();
    const float speed = skip_speed(k);
    start(k);

    ASSERT_TRUE(driver.click("SKIP"));
    EXPECT_EQ(engine.game_speed(), speed);
    EXPECT_FALSE(game->skipbutton->active_self());
    EXPECT_TRUE(game->cutsceneskip->active_self());
    // Level 0 cuts its cutscene and shows the farmer and the zebra; the others play on, faster.
    EXPECT_THAT(switched_on(game->CUTSCENESTART), k == 0 ? std::vector<int>{} : std::vector<int>{c});
    EXPECT_EQ(game->kisan[0].active_self(), k == 0);
    EXPECT_EQ(game->zebra[0].active_self(), k == 0);

    // The wait counts game time, so the opening ends `speed` times sooner.
    driver.run(wait / speed - slack);
    EXPECT_THAT(switched_on(game->instruction), IsEmpty()) << "the opening ended early";
    driver.run(2 * slack);
    EXPECT_THAT(switched_on(game->instruction), ElementsAre(k));
    EXPECT_THAT(switched_on(game->CUTSCENESTART), IsEmpty());
    EXPECT_TRUE(game->cam->active_self());
    // Only the player's ok brings the speed back.
    EXPECT_EQ(engine.game_speed(), speed);
    EXPECT_TRUE(game->cutsceneskip->active_self());
    EXPECT_THAT(error_lines(), IsEmpty());
}

TEST_P(LevelTest, LevelHandlerAfterTheOpeningStillRaisesTheSpeed)
{
    const int k = GetParam().level;
    start(k);
    driver.run(GetParam().wait + slack);
    ASSERT_THAT(switched_on(game->instruction), ElementsAre(k));

    ASSERT_TRUE(game->call_handler("LEVEL" + std::to_string(k), std::nullopt));
    EXPECT_EQ(engine.game_speed(), skip_speed(k));
    EXPECT_TRUE(game->cutsceneskip->active_self());
    EXPECT_FALSE(game->skipbutton->active_self());
    EXPECT_EQ(game->kisan[0].active_self(), k == 0);
    EXPECT_EQ(game->zebra[0].active_self(), k == 0);
    EXPECT_THAT(error_lines(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelTest, ::testing::ValuesIn(openings),
                         [](const ::testing::TestParamInfo<Opening>& info) {
                             return "level" + std::to_string(info.param.level);
                         });

TEST_F(GameplayTest, SkipOutsideTheLevelsDoesNothing)
{
    start(3);
    for (int bad : {-1, 10, 12}) {
        SCOPED_TRACE("LEVELINDEX " + std::to_string(bad));
        game->LEVELINDEX = bad;
        ASSERT_TRUE(driver.click("SKIP"));
        EXPECT_EQ(engine.game_speed(), 1.0f);
        EXPECT_FALSE(game->cutsceneskip->active_self());
        EXPECT_TRUE(game->skipbutton->active_self());
        EXPECT_THAT(switched_on(game->CUTSCENESTART), ElementsAre(6));
        EXPECT_FALSE(game->kisan[0].active_self());
    }
    EXPECT_THAT(error_lines(), IsEmpty());
}

}  // namespace
}  // namespace wh
