// The scene model by name, as dump and the runner's paths show it: vectors, rotations, colours,
// enums, materials, visuals, layout, button bindings, lists and records, on components of our
// own and on the transport scene's.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "garage/car_stats.h"

#include "app/play_driver.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/inspector.h"
#include "platform/material.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_rect.h"
#include "platform/visual.h"
#include "core/store_keys.h"
#include "transport/gameplay.h"

namespace wh {
namespace {

using ::testing::Contains;
using ::testing::Pair;

// Its two enumerators count from 0, so calm is 0 and wild is 1, the same numbers as their places
// in the name table below.
enum class Mood { calm, wild };
// Gives the inspector the printable names of Mood. The argument only selects the overload; its
// value is not used, as the whole table is returned.
std::span<const char* const> enum_names(Mood)
{
    // The table is static because the span returned only points at it: a plain local array would
    // be gone by the time the caller reads a name. A new enumerator needs its name here at the
    // same position.
    static constexpr const char* names[] = {"calm", "wild"};
    return names;
}

// A component with one field for each kind of single value. The defaults are the test data: the
// dump test and the path test below both spell them out as text, so a changed default means
// changing both tables.
class Swatch : public Component {
    WH_COMPONENT(Swatch)
public:
    // Two numbers in the dump, "(0.25,1)", but a path reads it as a three-part vector with a zero
    // added, "(0.25,1,0)".
    glm::vec2 spot{0.25f, 1.0f};
    glm::vec3 lean{0.0f, 2.5f, -1.0f};
    // Held as a quaternion and shown as Euler degrees, so the expected text is the (0,90,0) it was
    // built from.
    glm::quat turn = from_euler_degrees({0.0f, 90.0f, 0.0f});
    // Shown as eight hex digits with alpha last: 0.5 of 255 is 127.5, which comes out as 128, or
    // 80 in hex, hence #FF800080.
    Colour tint = Colour::hex(0xFF8000, 0.5f);
    Mood mood = Mood::wild;
    // A value past the end of the two-name table. It must print as its number, 7, rather than
    // index beyond the names.
    Mood odd = static_cast<Mood>(7);
    // The colour is given without an alpha, which shows as fully opaque: #00FF00FF.
    std::shared_ptr<Material> skin = std::make_shared<Material>(Material{"skin_2", Colour::hex(0x00FF00)});
    // Left null: it must read as "absent" and not be followed.
    std::shared_ptr<Material> none;

    // The dump lists fields in this order, and the test compares the whole list, so reordering
    // here breaks it.
    WH_FIELDS(spot, lean, turn, tint, mood, odd, skin, none)
};

// Every kind of list, and records alone, in lists and shared, around the garage's CarStats.
class Showroom : public Component {
    WH_COMPONENT(Showroom)
public:
    std::vector<int> prices{0, 500, 4000};
    std::vector<float> weights{0.5f, 2.0f};
    std::vector<std::string> names{"say \"hi\""};
    std::vector<int> none;
    CarStats stats{"Hauler", {}, {0.5f, 0.75f}};
    std::vector<CarStats> fleet{{"A", {}, {}}, {"B", {}, {1.0f}}};
    // Left null, so the record itself reads "absent", while a path to one of its members is an
    // error.
    std::shared_ptr<CarStats> spare;
    std::shared_ptr<CarStats> shown = std::make_shared<CarStats>(CarStats{"C", {}, {}});
    // The rows differ in length so that bounds are checked per row: grid[0][1] is 2, but
    // grid[1][1] lies outside a row that holds 1.
    std::vector<std::vector<int>> grid{{1, 2}, {3}};
    // The largest 32-bit unsigned value: passing through a signed int would show -1, and through a
    // float 4294967296.
    std::uint32_t serial = 4294967295u;
    // A static member, listed among the fields like the others: the inspector has to read it
    // although no instance stores it.
    static constexpr glm::vec2 floor{20.0f, 12.5f};

    // The test of the panel's tree picks fields by position, fleet as 5 and spare as 6, so a field
    // inserted before them shifts those indices.
    WH_FIELDS(prices, weights, names, none, stats, fleet, spare, shown, grid, serial, floor)
};

class InspectorModelTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the driver exists before the engine and inspector
    // references are taken from it.
    InspectorModelTest() : inspector(driver.inspector()) {}

    // Resolves a path to text either way: the value as printed, or the reason for failure behind a
    // fixed prefix. One table of cases can then hold both successes and errors.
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

// Unlike the dump, a path gives colours and enum names as quoted text. A null material reads
// "absent", whereas a member that a material lacks, such as shine, is an error.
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
    // Stored before the launch, so the level is already there when the scene starts.
    engine.prefs().set_int(keys::CurrentLevelGameplay, 3);
    driver.launch("GAMEPLAY");
    driver.frames(1);

    EXPECT_EQ(read("GAMEPLAY.PLAYER.texture"), "\"truck_skin_0\"");
    EXPECT_EQ(read("GAMEPLAY.trailer.texture"), "absent") << "a visual with no material";
    GAMEPLAY& game = *engine.find_component<GAMEPLAY>();
    // Changes the live material between two reads of the same path; the second must show the new
    // name, so a path's result cannot be one remembered from before.
    game.PLAYER->get<Visual>()->material->main_texture = "truck_skin_5";
    EXPECT_EQ(read("GAMEPLAY.PLAYER.texture"), "\"truck_skin_5\"");

    // Contains checks one named field and ignores the rest, so these components may gain fields
    // without breaking the test.
    EXPECT_THAT(Inspector::fields(*game.PLAYER->get<Collider>()), Contains(Pair("shape", "box")));
    EXPECT_THAT(Inspector::fields(*game.PLAYER->get<Collider>()), Contains(Pair("size", "(2.6,3,7)")));
    EXPECT_THAT(Inspector::fields(*game.cubes[0].get<Collider>()), Contains(Pair("center", "(0,2,0)")));
    const auto camera = Inspector::fields(*game.rcc_cam->get<Camera>());
    EXPECT_THAT(camera, Contains(Pair("field_of_view", "60")));
    EXPECT_THAT(camera, Contains(Pair("depth", "2")));
    EXPECT_THAT(Inspector::fields(*game.skipbutton->get<UiRect>()), Contains(Pair("anchor_min", "(1,1)")));
    EXPECT_THAT(Inspector::fields(*game.skipbutton->get<Button>()), Contains(Pair("label", "\"Skip\"")));
    EXPECT_THAT(Inspector::fields(*game.skipbutton->get<Button>()), Contains(Pair("bindings", "[GAMEPLAY.SKIP]")));
    // The button is found as the last child of instruction 3, so this relies on the order of that
    // object's children. Its bindings print in order, object switches and handlers in one list.
    const auto instruction = Inspector::fields(*game.instruction[3].children().back()->get<Button>());
    EXPECT_THAT(instruction, Contains(Pair("bindings", "[Instruction 3 off, Driving controls on, GAMEPLAY.ok, "
                                                        "PlayerCollision.engine]")));
    const auto visual = Inspector::fields(*game.cubes[0].get<Visual>());
    // Stops the test here if the list is empty, as the next lines read its first entry.
    ASSERT_FALSE(visual.empty());
    EXPECT_EQ(visual[0].first, "parts");
    EXPECT_THAT(visual[0].second, ::testing::StartsWith("[box (1.1,1.1,2) at (7,"));  // the bear's body
    EXPECT_THAT(visual[0].second, ::testing::HasSubstr(" #6B4423FF, "));
}

class InspectorListTest : public InspectorModelTest {
protected:
    // The base fixture is built first, so its engine can already create these two objects.
    InspectorListTest()
        : showroom(engine.create_object("showroom").add<Showroom>()),
          bar(engine.create_object("Speed bar").add<Image>())
    {
        // Added here because the image must exist first. The list holds a pointer to it, which
        // prints as the name of its object, Speed bar.
        showroom.stats.CarStatsFillImg.push_back(&bar);
    }

    Showroom& showroom;
    Image& bar;
};

TEST_F(InspectorListTest, DumpShowsListsAsTheirEntriesAndRecordsAsTheirMembers)
{
    const std::vector<std::pair<std::string, std::string>> expected{
        {"prices", "[0, 500, 4000]"},
        {"weights", "[0.5, 2]"},
        {"names", "[\"say \\\"hi\\\"\"]"},
        {"none", "[]"},
        {"stats", "{CarName \"Hauler\", CarStatsFillImg [Speed bar], Stats [0.5, 0.75]}"},
        {"fleet", "[{CarName \"A\", CarStatsFillImg [], Stats []}, {CarName \"B\", CarStatsFillImg [], Stats [1]}]"},
        {"spare", "absent"},
        {"shown", "{CarName \"C\", CarStatsFillImg [], Stats []}"},
        {"grid", "[[1, 2], [3]]"},
        {"serial", "4294967295"},
        {"floor", "(20,12.5)"},
    };
    EXPECT_EQ(Inspector::fields(showroom), expected);

    // The debug panel's tree: a list's entries by index, a record's members by name.
    const std::vector<FieldView> views = Inspector::field_views(showroom);
    // The sixth field listed in WH_FIELDS, counting from 0.
    const FieldView& fleet = views[5];
    ASSERT_EQ(fleet.parts.size(), 2u);
    EXPECT_EQ(fleet.parts[1].name, "[1]");
    EXPECT_EQ(fleet.parts[1].value, "{CarName \"B\", CarStatsFillImg [], Stats [1]}");
    ASSERT_EQ(fleet.parts[1].parts.size(), 3u);
    EXPECT_EQ(fleet.parts[1].parts[2].name, "Stats");
    // The stored 1.0f prints as 1, without a decimal point.
    EXPECT_EQ(fleet.parts[1].parts[2].parts[0].value, "1");
    EXPECT_TRUE(views[6].parts.empty()) << "an absent record holds nothing";
}

// Errors quote the path only as far as the step that failed: prices[1].price complains about
// prices[1], since a number has no fields. A whole list is refused as a value, but a whole record
// reads as its printed text, quoted and with its inner quotes escaped.
TEST_F(InspectorListTest, ListPathsReadTheirEntriesOrSayWhyNot)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Showroom.prices[0]", "0"},
        {"Showroom.prices[2]", "4000"},
        {"Showroom.prices[3]", "resolves to nothing: \"Showroom.prices[3]\" is outside the list (it holds 3)"},
        {"Showroom.none[0]", "resolves to nothing: \"Showroom.none[0]\" is outside the list (it holds 0)"},
        {"Showroom.serial[0]", "resolves to nothing: \"Showroom.serial[0]\" is not a list entry"},
        {"Showroom.prices[1].price", "resolves to nothing: \"Showroom.prices[1]\" has no field \"price\""},
        {"Showroom.prices", "resolves to nothing: \"Showroom.prices\" is a list; name an entry with [i]"},
        {"Showroom.weights[0]", "0.5"},
        {"Showroom.names[0]", "\"say \\\"hi\\\"\""},
        {"Showroom.serial", "4294967295"},
        {"Showroom.floor", "(20,12.5,0)"},
        // Records: members by name, the record itself as its printed text.
        {"Showroom.stats.CarName", "\"Hauler\""},
        {"Showroom.stats.Stats[1]", "0.75"},
        {"Showroom.stats.CarStatsFillImg[0]", "Speed bar"},
        {"Showroom.stats.CarStatsFillImg[0].fill", "1"},
        {"Showroom.stats.Nothing", "resolves to nothing: \"Showroom.stats.Nothing\" resolves to nothing"},
        {"Showroom.stats[0]", "resolves to nothing: \"Showroom.stats[0]\" is not a list entry"},
        {"Showroom.fleet[1].CarName", "\"B\""},
        {"Showroom.fleet[1].Stats[0]", "1"},
        {"Showroom.fleet[0]", "\"{CarName \\\"A\\\", CarStatsFillImg [], Stats []}\""},
        {"Showroom.fleet[2].CarName", "resolves to nothing: \"Showroom.fleet[2]\" is outside the list (it holds 2)"},
        {"Showroom.fleet[0].CarName.size",
         "resolves to nothing: \"Showroom.fleet[0].CarName\" has no field \"size\""},
        {"Showroom.spare", "absent"},
        {"Showroom.spare.CarName", "resolves to nothing: \"Showroom.spare\" has no field \"CarName\""},
        {"Showroom.shown.CarName", "\"C\""},
        {"Showroom.grid[0][1]", "2"},
        {"Showroom.grid[1][1]", "resolves to nothing: \"Showroom.grid[1][1]\" is outside the list (it holds 1)"},
        {"Showroom.grid[1]", "resolves to nothing: \"Showroom.grid[1]\" is a list; name an entry with [i]"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(read(path), expected);
    }
}

// A text in a list or a record is the field itself, for typing into; a number is no text.
TEST_F(InspectorListTest, TextsInListsAndRecordsAreTheFieldsThemselves)
{
    // Compares addresses, not contents: a copy with the same text would fail, since typing into it
    // would leave the component unchanged.
    EXPECT_EQ(inspector.text_at("Showroom.fleet[1].CarName"), &showroom.fleet[1].CarName);
    EXPECT_EQ(inspector.text_at("Showroom.names[0]"), &showroom.names[0]);
    EXPECT_EQ(inspector.text_at("Showroom.shown.CarName"), &showroom.shown->CarName);
    EXPECT_EQ(inspector.text_at("Showroom.prices[0]"), nullptr);
}

}  // namespace
}  // namespace wh
