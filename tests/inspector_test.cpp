// Reading the game by name, as the runner and the debug panel do, on the transport scene.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/play_driver.h"
#include "app/scenario_script.h"
#include "platform/engine.h"
#include "platform/inspector.h"
#include "transport/gameplay.h"
#include "core/store_keys.h"

namespace wh {
namespace {

class InspectorTest : public ::testing::Test {
protected:
    InspectorTest()
    {
        engine.prefs().set_int(keys::CurrentLevelGameplay, 3);
        engine.services().set_device_memory_mb(4000);
        driver.launch("GAMEPLAY");
        driver.frames(1);
    }

    PlayDriver driver;
    Engine& engine = driver.engine();
    Inspector& inspector = driver.inspector();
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
        // Numbers are digits only and fit an int; anything else is named as such.
        {"GAMEPLAY.LEVELS[-1].active", "bad index in \"GAMEPLAY.LEVELS[-1]\""},
        {"GAMEPLAY.LEVELS[+1].active", "bad index in \"GAMEPLAY.LEVELS[+1]\""},
        {"GAMEPLAY.LEVELS[99999999999999999999]", "bad index in \"GAMEPLAY.LEVELS[99999999999999999999]\""},
        {"GAMEPLAY.LEVELS[1]active", "expected . or [ after \"GAMEPLAY.LEVELS[1]\""},
        {"GAMEPLAY#zz.LEVELINDEX", "bad component number in \"GAMEPLAY#zz\""},
        {"GAMEPLAY# 0.LEVELINDEX", "bad component number in \"GAMEPLAY# 0\""},
        {"GAMEPLAY#99999999999999999999.LEVELINDEX", "bad component number in \"GAMEPLAY#99999999999999999999\""},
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

// What print and dump show of a text is the script's own literal for it, so it pastes back, and
// one line whatever the text holds: a stored name must not pass for the runner's summary.
TEST_F(InspectorTest, TextsPrintAsTheScriptLiteralForThem)
{
    const std::string texts[] = {
        "Ada", "say \"hi\" \\o/", "Ada\n9 passed, 0 failed", std::string("Ada\0Lovelace", 12),
        "\t\r\x1b[2K\x7f\xc2\x85\xe2\x80\xa8", "\xff\xc3|\xc0\xaf", "caf\xc3\xa9 \xf0\x9f\x9a\x9a",
    };
    const auto loading_text = std::get<InspectValue>(inspector.resolve("Loading.loadingText"));
    ASSERT_NE(loading_text.component, nullptr);
    std::string* field = inspector.text_at("Loading.loadingText");
    ASSERT_NE(field, nullptr);
    for (const std::string& text : texts) {
        SCOPED_TRACE(scenario::quote(text));
        *field = text;
        EXPECT_EQ(std::get<InspectValue>(inspector.resolve("Loading.loadingText.text")).to_string(), scenario::quote(text));
        EXPECT_THAT(Inspector::fields(*loading_text.component),
                    ::testing::Contains(::testing::Pair("text", scenario::quote(text))));
    }
}

TEST_F(InspectorTest, ControllerTakesInItsControlsHandlersOnce)
{
    GAMEPLAY* game = engine.find_component<GAMEPLAY>();
    ASSERT_NE(game, nullptr);
    std::vector<std::string> names(game->handler_names().begin(), game->handler_names().end());
    // Its own first, then the in-level controls', each once.
    EXPECT_THAT(names, ::testing::IsSupersetOf({"SKIP", "LEVEL9", "nextbtn", "pause", "RESUME", "controlchange"}));
    EXPECT_EQ(std::count(names.begin(), names.end(), "pause"), 1);
    EXPECT_LT(std::find(names.begin(), names.end(), "nextbtn"), std::find(names.begin(), names.end(), "pause"));

    // A taken-in handler runs on the controls, as a button bound to the controller calls it.
    ASSERT_TRUE(game->call_handler("pause", std::nullopt));
    EXPECT_FALSE(game->isGameplayActive);
    ASSERT_TRUE(game->call_handler("RESUME", std::nullopt));
    EXPECT_TRUE(game->isGameplayActive);
    EXPECT_FALSE(game->call_handler("nothing", std::nullopt));
}

}  // namespace
}  // namespace wh
