// Which view the player sees: the engine's one rule, then the game's own views switched the way
// the game switches them, from the opening cutscene through driving, an animal and the finish,
// and through the main menu and the garage.

#include <gtest/gtest.h>

#include <string>

#include "app/play_driver.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "shell/mainmenu.h"
#include "core/store_keys.h"
#include "support/temp_dir.h"
#include "transport/gameplay.h"

namespace wh {
namespace {

// ---- The rule ---------------------------------------------------------------------------------

class CameraRuleTest : public ::testing::Test {
protected:
    Camera& camera(const std::string& name, int depth, SceneObject* parent = nullptr)
    {
        Camera& c = engine.create_object(name, parent).add<Camera>();
        c.depth = depth;
        return c;
    }
    std::string current() const
    {
        const Camera* c = engine.current_camera();
        return c != nullptr ? c->object().name() : "none";
    }

    testing::TempDir dir;
    Engine engine{{dir.path()}};
};

TEST_F(CameraRuleTest, TheHighestDepthOnInTheHierarchyIsShown)
{
    EXPECT_EQ(current(), "none");
    Camera& world = camera("world", 0);
    SceneObject& rig = engine.create_object("rig");
    Camera& driving = camera("driving", 2, &rig);
    Camera& cutscene = camera("cutscene", 3);
    cutscene.object().set_active(false);
    EXPECT_EQ(current(), "driving");

    cutscene.object().set_active(true);
    EXPECT_EQ(current(), "cutscene");
    cutscene.object().set_active(false);
    rig.set_active(false);  // a view inside a hidden rig is hidden with it
    EXPECT_EQ(current(), "world");
    rig.set_active(true);
    driving.object().destroy();
    EXPECT_EQ(current(), "world");
    world.depth = -1;
    EXPECT_EQ(current(), "world");
}

TEST_F(CameraRuleTest, AmongEqualDepthsTheOneBuiltLastWinsWhicheverCameOnLast)
{
    Camera& first = camera("first", 1);
    camera("second", 1);
    EXPECT_EQ(current(), "second");
    first.object().set_active(false);
    first.object().set_active(true);
    EXPECT_EQ(current(), "second") << "switching on again does not reorder";
}

// ---- The game's views ---------------------------------------------------------------------------

// A run of the real scenes, clicking the real buttons.
class GameViews : public ::testing::Test {
protected:
    void launch(const char* scene)
    {
        driver.launch(scene);
        driver.frames(1);
    }
    // The object whose camera is current, or nullptr.
    const SceneObject* shown() const
    {
        const Camera* c = engine.current_camera();
        return c != nullptr ? &c->object() : nullptr;
    }
    std::string shown_name() const { return shown() != nullptr ? shown()->name() : "none"; }

    PlayDriver driver;
    Engine& engine = driver.engine();
};

TEST_F(GameViews, ATransportLevelShowsItsCutscenesOverTheDrivingViews)
{
    engine.prefs().set_int(keys::CurrentLevelGameplay, 0);
    launch("GAMEPLAY");
    GAMEPLAY& game = *engine.find_component<GAMEPLAY>();
    EXPECT_EQ(shown(), &game.CUTSCENESTART[0]) << "the opening";

    // Skipping level 0 takes its cutscene away at once, while the gameplay camera stays off
    // until the opening's time has run out: the level's own view fills the gap.
    ASSERT_TRUE(driver.click("SKIP"));
    EXPECT_EQ(shown_name(), "Level view 0");
    driver.run(1.2);
    ASSERT_TRUE(game.instruction[0].active_self());
    EXPECT_EQ(shown(), &game.rcc_cam.get()) << "the instructions, over the driving camera";

    ASSERT_TRUE(driver.click("engine"));
    EXPECT_EQ(shown(), &game.rcc_cam.get());
    for (int view : {1, 2, 0}) {
        ASSERT_TRUE(driver.click("CameraSwitch"));
        EXPECT_EQ(shown(), &game.Cam0[view]) << "camera button to view " << view;
    }

    ASSERT_TRUE(driver.click("pause"));
    EXPECT_EQ(shown(), &game.rcc_cam.get()) << "the pause is drawn over the driving camera";
    driver.run(6.1);
    ASSERT_TRUE(driver.click("RESUME"));

    // The bear: its cutscene while the truck stands, the driving camera again after.
    Collider& bear = *game.cubes[0].get<Collider>();
    engine.physics().place_inside(game.PLAYER.get(), bear);
    driver.run(0.1);
    EXPECT_EQ(shown(), &game.CUTSCENESTART[1]);
    driver.run(10.0);
    ASSERT_FALSE(game.CUTSCENESTART[1].active_self());
    EXPECT_EQ(shown(), &game.rcc_cam.get());

    // The finish is watched from the driving camera, fireworks and all.
    Collider& finish = *game.FINISHPOINT[0].children().front()->get<Collider>();
    engine.physics().place_inside(game.PLAYER.get(), finish);
    driver.run(2.5);
    ASSERT_TRUE(game.FIREWORK[0].active_self());
    EXPECT_EQ(shown(), &game.rcc_cam.get());
}

TEST_F(GameViews, TheMenuShowsItsShowroomAndTheGarageItsOwnView)
{
    launch("MainMenu");
    MAINMENU& menu = *engine.find_component<MAINMENU>();
    EXPECT_EQ(shown(), &menu.CUTSCENE.get());
    ASSERT_TRUE(driver.click("PLAY"));
    EXPECT_EQ(shown(), &menu.camer.get());
    ASSERT_TRUE(driver.click("next"));
    EXPECT_EQ(shown(), &menu.camer.get()) << "the garage camera stays through the mode selection";
    ASSERT_TRUE(driver.click("modeback"));
    ASSERT_TRUE(driver.click("garageback"));
    EXPECT_EQ(shown(), &menu.CUTSCENE.get());
}

TEST_F(GameViews, TheScreensOfUiOnlyHaveNoCamera)
{
    for (const char* scene : {"splash", "profile"}) {
        SCOPED_TRACE(scene);
        launch(scene);
        EXPECT_EQ(shown_name(), "none");
    }
}

}  // namespace
}  // namespace wh
