// The scene loader: the bar fills at 0.3 per second of game time and the next scene comes in
// only once the bar is full and the asynchronous load is ready.

#include <gtest/gtest.h>

#include "content/scene_kit.h"
#include "platform/engine.h"
#include "shell/loading.h"
#include "support/temp_dir.h"

namespace wh {
namespace {

constexpr double dt = 1.0 / 60.0;

class LoadingTest : public ::testing::Test {
protected:
    LoadingTest() : engine({dir.path()})
    {
        engine.scenes().add("from", [](Engine& e) { content::loader(e); });
        engine.scenes().add("to", [](Engine& e) { e.create_object("arrived"); });
        engine.launch("from");
        engine.frame(dt);
        loading = engine.find_component<Loading>();
    }

    std::string text() const { return loading->loadingText->text; }
    float fill() const { return loading->loadingSlider->fill(); }
    // Frames until the scene changes, remembering the loader's last text; -1 if it never does.
    int frames_to_switch(int limit = 2000)
    {
        for (int n = 1; n <= limit; ++n) {
            last_text = text();
            engine.frame(dt);
            if (engine.scene_name() == "to") return n;
        }
        return -1;
    }

    testing::TempDir dir;
    Engine engine;
    Loading* loading = nullptr;
    std::string last_text;
};

TEST_F(LoadingTest, AQuickLoadStillShowsTheScreenUntilTheBarIsFull)
{
    engine.services().set_scene_load_seconds(0.5);
    loading->Scene("to");
    EXPECT_TRUE(loading->loadingScreen->active_self());
    EXPECT_EQ(engine.asset_releases(), 1);
    engine.frame(dt);  // the screen is drawn once before the load begins
    for (int i = 0; i < 60; ++i) engine.frame(dt);
    EXPECT_EQ(text(), "<size=100>30%</size>") << "after one second of game time";
    const int more = frames_to_switch();
    EXPECT_NEAR(61 + more, 200, 2) << "about 3.33 s from an empty bar";
    EXPECT_EQ(last_text, "<size=100>100%</size>");
    EXPECT_NE(engine.find_object("arrived"), nullptr);
}

TEST_F(LoadingTest, ASlowLoadHoldsAFullBarUntilItIsReady)
{
    engine.services().set_scene_load_seconds(10);
    loading->Scene("to");
    for (int i = 0; i < 300; ++i) engine.frame(dt);
    EXPECT_EQ(fill(), 1.0f);
    EXPECT_EQ(text(), "<size=100>100%</size>");
    EXPECT_EQ(engine.scene_name(), "from");
    const int more = frames_to_switch();
    EXPECT_NEAR(300 + more, 600, 2) << "the switch waits for the load";
}

TEST_F(LoadingTest, APartlyFilledBarShortensTheWait)
{
    loading->loadingSlider->set_fill(0.5f);
    loading->Scene("to");
    EXPECT_NEAR(frames_to_switch(), 101, 2);
}

TEST_F(LoadingTest, TheBarStandsStillAtGameSpeedZero)
{
    loading->Scene("to");
    for (int i = 0; i < 31; ++i) engine.frame(dt);
    const float before = fill();
    engine.set_game_speed(0);
    for (int i = 0; i < 600; ++i) engine.frame(dt);
    EXPECT_EQ(fill(), before);
    EXPECT_EQ(engine.scene_name(), "from");
    engine.set_game_speed(1);
    EXPECT_GT(frames_to_switch(), 0) << "and goes on once the game runs again";
}

TEST_F(LoadingTest, ALoaderWakingSetsNormalSpeed)
{
    engine.set_game_speed(30);
    engine.load_scene("from");
    engine.frame(dt);
    EXPECT_EQ(engine.game_speed(), 1.0f);
}

}  // namespace
}  // namespace wh
