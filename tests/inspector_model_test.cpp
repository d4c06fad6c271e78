// The scene model by name, as dump and the runner's paths show it: vectors, rotations, colours,
// enums, materials, visuals, layout and button bindings, on a component of our own and on the
// transport scene's.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "app/play_driver.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/inspector.h"
#include "platform/material.h"
#include "platform/ui_button.h"
#include "platform/ui_rect.h"
#include "platform/visual.h"
#include "core/store_keys.h"
#include "transport/gameplay.h"

namespace wh {
namespace {

using ::testing::Contains;
using ::testing::Pair;

enum class Mood { calm, wild };
std::span<const char* const> enum_names(Mood)
{
    static constexpr const char* names[] = {"calm", "wild"};
    return names;
}

class Swatch : public Component {
    WH_COMPONENT(Swatch)
public:
    glm::vec2 spot{0.25f, 1.0f};
    glm::vec3 lean{0.0f, 2.5f, -1.0f};
    glm::quat turn = from_euler_degrees({0.0f, 90.0f, 0.0f});
    Colour tint = Colour::hex(0xFF8000, 0.5f);
    Mood mood = Mood::wild;
    Mood odd = static_cast<Mood>(7);
    std::shared_ptr<Material> skin = std::make_shared<Material>(Material{"skin_2", Colour::hex(0x00FF00)});
    std::shared_ptr<Material> none;

    WH_FIELDS(spot, lean, turn, tint, mood, odd, skin, none)
};

class InspectorModelTest : public ::testing::Test {
protected:
    InspectorModelTest() : inspector(driver.inspector()) {}

    std::string read(const char* path) const
    {
        auto value = inspector.resolve(path);
        if (auto* why = std::get_if<std::string>(&value)) return "resolves to nothing: " + *why;
        return std::get<InspectValue>(value).to_string();
    }

    PlayDriver driver;
    Engine& engine = driver.engine();
    const Inspector& inspector;
};

TEST_F(InspectorModelTest, DumpShowsEveryKindOfFieldReadably)
{
    Swatch& swatch = engine.create_object("swatch").add<Swatch>();
    const std::vector<std::pair<std::string, std::string>> expected{
        {"spot", "(0.25,1)"},
        {"lean", "(0,2.5,-1)"},
        {"turn", "(0,90,0)"},
        {"tint", "#FF800080"},
        {"mood", "wild"},
        {"odd", "7"},
        {"skin", "{texture \"skin_2\", colour #00FF00FF}"},
        {"none", "absent"},
    };
    EXPECT_EQ(Inspector::fields(swatch), expected);
}

TEST_F(InspectorModelTest, PathsReadThroughTheModelsTypes)
{
    engine.create_object("swatch").add<Swatch>();
    const std::pair<const char*, const char*> cases[] = {
        {"Swatch.lean", "(0,2.5,-1)"},
        {"Swatch.turn", "(0,90,0)"},
        {"Swatch.spot", "(0.25,1,0)"},
        {"Swatch.tint", "\"#FF800080\""},
        {"Swatch.mood", "\"wild\""},
        {"Swatch.skin.texture", "\"skin_2\""},
        {"Swatch.skin.colour", "\"#00FF00FF\""},
        {"Swatch.none", "absent"},
        {"Swatch.skin.shine", "resolves to nothing: \"Swatch.skin.shine\" resolves to nothing"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(read(path), expected);
    }
}

TEST_F(InspectorModelTest, TheTransportScenesModelReadsByName)
{
    engine.prefs().set_int(keys::CurrentLevelGameplay, 3);
    driver.launch("GAMEPLAY");
    driver.frames(1);

    EXPECT_EQ(read("GAMEPLAY.PLAYER.texture"), "\"truck_skin_0\"");
    EXPECT_EQ(read("GAMEPLAY.trailer.texture"), "absent") << "a visual with no material";
    GAMEPLAY& game = *engine.find_component<GAMEPLAY>();
    game.PLAYER->get<Visual>()->material->main_texture = "truck_skin_5";
    EXPECT_EQ(read("GAMEPLAY.PLAYER.texture"), "\"truck_skin_5\"");

    EXPECT_THAT(Inspector::fields(*game.PLAYER->get<Collider>()), Contains(Pair("shape", "box")));
    EXPECT_THAT(Inspector::fields(*game.PLAYER->get<Collider>()), Contains(Pair("size", "(2.6,3,7)")));
    EXPECT_THAT(Inspector::fields(*game.cubes[0].get<Collider>()), Contains(Pair("center", "(0,2,0)")));
    const auto camera = Inspector::fields(*game.rcc_cam->get<Camera>());
    EXPECT_THAT(camera, Contains(Pair("field_of_view", "60")));
    EXPECT_THAT(camera, Contains(Pair("depth", "2")));
    EXPECT_THAT(Inspector::fields(*game.skipbutton->get<UiRect>()), Contains(Pair("anchor_min", "(1,1)")));
    EXPECT_THAT(Inspector::fields(*game.skipbutton->get<Button>()), Contains(Pair("label", "\"Skip\"")));
    EXPECT_THAT(Inspector::fields(*game.skipbutton->get<Button>()), Contains(Pair("bindings", "[GAMEPLAY.SKIP]")));
    const auto instruction = Inspector::fields(*game.instruction[3].children().back()->get<Button>());
    EXPECT_THAT(instruction, Contains(Pair("bindings", "[Instruction 3 off, Driving controls on, GAMEPLAY.ok, "
                                                        "PlayerCollision.engine]")));
    const auto visual = Inspector::fields(*game.cubes[0].get<Visual>());
    ASSERT_FALSE(visual.empty());
    EXPECT_EQ(visual[0].first, "parts");
    EXPECT_THAT(visual[0].second, ::testing::StartsWith("[box (1.1,1.1,2) at (7,"));  // the bear's body
    EXPECT_THAT(visual[0].second, ::testing::HasSubstr(" #6B4423FF, "));
}

}  // namespace
}  // namespace wh
