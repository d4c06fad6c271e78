// Reading the game by name, as the runner and the debug panel do, on the transport scene.

#include <gtest/gtest.h>

#include "content/scenes.h"
#include "platform/engine.h"
#include "platform/inspector.h"
#include "transport/gameplay.h"
#include "shell/store_keys.h"
#include "support/temp_dir.h"

namespace wh {
namespace {

class InspectorTest : public ::testing::Test {
protected:
    InspectorTest() : engine({dir.path()}), inspector(engine)
    {
        content::add_scenes(engine.scenes());
        engine.prefs().set_int(keys::CurrentLevelGameplay, 3);
        engine.services().set_device_memory_mb(4000);
        engine.launch("GAMEPLAY");
        engine.frame(1.0 / 60);
    }

    testing::TempDir dir;
    Engine engine;
    Inspector inspector;
};

TEST_F(InspectorTest, PathsReadFieldsListEntriesAndObjectProperties)
{
    const std::pair<const char*, const char*> cases[] = {
        {"GAMEPLAY.LEVELINDEX", "3"},
        {"GAMEPLAY.adInterval", "45"},
        {"GAMEPLAY.isGameplayActive", "true"},
        {"GAMEPLAY.ind", "0"},            // private
        {"GAMEPLAY.reward_count", "0"},   // static
        {"GAMEPLAY.CUTSCENESTART[6].active", "true"},
        {"GAMEPLAY.CUTSCENESTART[0].shown", "false"},
        {"GAMEPLAY.LEVELS[3]", "LEVEL 3"},
        {"GAMEPLAY.rcc_cam.far", "300"},
        {"GAMEPLAY.PLAYER.kinematic", "false"},
        {"GAMEPLAY.PLAYER.engine", "false"},  // off until the engine button
        {"GAMEPLAY.PLAYER.position", "(6000,0,0)"},
        {"GAMEPLAY.POS[3].rotation", "(0,270,0)"},
        {"GAMEPLAY.active", "true"},      // a component stands for its object
        {"Loading.loadingSlider.fill", "0"},
        {"Loading.loadingText.text", "\"\""},
        {"Button#0.interactable", "true"},
        {"GAMEPLAY.LL.loadingScreen.active", "false"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        auto value = inspector.resolve(path);
        ASSERT_TRUE(std::holds_alternative<InspectValue>(value)) << std::get<std::string>(value);
        EXPECT_EQ(std::get<InspectValue>(value).to_string(), expected);
    }
}

TEST_F(InspectorTest, PathsThatResolveToNothingSayWhy)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Nobody.field", "no live component \"Nobody\""},
        {"GAMEPLAY.nothing", "\"GAMEPLAY.nothing\" resolves to nothing"},
        {"GAMEPLAY.LEVELS[10].active", "\"GAMEPLAY.LEVELS[10]\" is outside the list (it holds 10)"},
        {"GAMEPLAY.LEVELS", "\"GAMEPLAY.LEVELS\" is a list; name an entry with [i]"},
        {"GAMEPLAY.LEVELINDEX.active", "\"GAMEPLAY.LEVELINDEX\" has no field \"active\""},
        {"GAMEPLAY#1.LEVELINDEX", "no live component \"GAMEPLAY#1\""},
    };
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path);
        auto value = inspector.resolve(path);
        ASSERT_TRUE(std::holds_alternative<std::string>(value));
        EXPECT_EQ(std::get<std::string>(value), why);
    }
}

TEST_F(InspectorTest, AnAbsentReferenceReadsAsAbsentAndTextFieldsCanBeTyped)
{
    engine.find_component<GAMEPLAY>();
    auto* game = static_cast<GAMEPLAY*>(inspector.find("GAMEPLAY"));
    game->adWarningText = nullptr;
    EXPECT_EQ(std::get<InspectValue>(inspector.resolve("GAMEPLAY.adWarningText")).to_string(), "absent");

    std::string* text = inspector.text_at("Loading.loadingText");
    ASSERT_NE(text, nullptr);
    *text = "Ada";
    EXPECT_EQ(std::get<InspectValue>(inspector.resolve("Loading.loadingText.text")).to_string(), "\"Ada\"");
}

}  // namespace
}  // namespace wh
