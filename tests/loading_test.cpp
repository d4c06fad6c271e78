// The scene loader: the bar fills at 0.3 per second of game time and the next scene comes in
// only once the bar is full and the asynchronous load is ready.

#include <gtest/gtest.h>

#include "app/play_driver.h"
#include "content/scene_kit.h"
#include "platform/engine.h"
#include "level/loading.h"

namespace wh {
namespace {

class LoadingTest : public ::testing::Test {
protected:
    LoadingTest()
    {
        engine.scenes().add("from", [](Engine& e) { content::loader(e); });
        engine.scenes().add("to", [](Engine& e) { e.create_object("arrived"); });
        driver.launch("from");
        driver.frames(1);
        loading = engine.find_component<Loading>();
    }

    std::string text() const { return loading->loadingText->text; }
    float fill() const { return loading->loadingSlider->fill(); }
    // Frames until the scene changes, remembering the loader's last text; -1 if it never does.
    int frames_to_switch(int limit = 2000)
    {
        for (int n = 1; n <= limit; ++n) {
            last_text = text();
            driver.frames(1);
            if (engine.scene_name() == "to") return n;
        }
        return -1;
    }

    PlayDriver driver;
    Engine& engine = driver.engine();
    Loading* loading = nullptr;
    std::string last_text;
};

TEST_F(LoadingTest, AQuickLoadStillShowsTheScreenUntilTheBarIsFull)
{
    engine.services().set_scene_load_seconds(0.5);
    loading->Scene("to");
    EXPECT_TRUE(loading->loadingScreen->active_self());
    EXPECT_EQ(engine.asset_releases(), 1);
    driver.frames(1);  // the screen is drawn once before the load begins
    driver.frames(60);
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
    driver.frames(300);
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
    driver.frames(31);
    const float before = fill();
    engine.set_game_speed(0);
    driver.frames(600);
    EXPECT_EQ(fill(), before);
    EXPECT_EQ(engine.scene_name(), "from");
    engine.set_game_speed(1);
    EXPECT_GT(frames_to_switch(), 0) << "and goes on once the game runs again";
}

TEST_F(LoadingTest, ALoaderWakingSetsNormalSpeed)
{
    engine.set_game_speed(30);
    engine.load_scene("from");
    driver.frames(1);
    EXPECT_EQ(engine.game_speed(), 1.0f);
}

}  // namespace
}  // namespace wh
