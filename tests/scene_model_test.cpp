// The scene model a renderer draws, on every real scene: what the player can see has a visual,
// every UI element its rectangle laid out to fit 16:9 and 4:3 with touch targets large and apart,
// every view the game switches a camera; each transport level's road meets the truck in the
// order of play; the truck's skin is one material for the whole run.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/play_driver.h"
#include "content/scene_kit.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/follow_camera.h"
#include "platform/rigid_body.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"
#include "platform/vehicle_controller.h"
#include "platform/visual.h"
#include "shell/mainmenu.h"
#include "core/store_keys.h"
#include "transport/gameplay.h"

namespace wh {
namespace {

constexpr float touch_target = 120.0f;  // canvas pixels, the least a finger hits reliably

struct Window {
    const char* name;
    glm::vec2 size;
};
constexpr Window windows[] = {{"16:9", {1920, 1080}}, {"16:9 small", {1280, 720}}, {"4:3", {1024, 768}},
                              {"4:3 tablet", {2048, 1536}}};

std::string describe(const ScreenRect& r)
{
    return "(" + std::to_string(r.min.x) + "," + std::to_string(r.min.y) + ")-(" + std::to_string(r.max.x) + "," +
           std::to_string(r.max.y) + ")";
}

bool is_ui(const SceneObject& o) { return o.get<Image>() || o.get<TextBase>() || o.get<Button>(); }

// A control the player reads or touches, drawn by itself: a button, a text, or a picture with
// nothing drawn inside it. Panels and groups hold controls and may lie under one another.
bool is_control(const SceneObject& o)
{
    if (o.get<Button>() || o.get<TextBase>()) return true;
    if (!o.get<Image>()) return false;
    for (const SceneObject* child : o.children())
        if (child->get<UiRect>()) return false;
    return true;
}

class SceneModelTest : public ::testing::TestWithParam<const char*> {
protected:
    SceneModelTest()
    {
        driver.launch(GetParam());
        driver.frames(1);
    }

    PlayDriver driver;
    Engine& engine = driver.engine();
};

TEST_P(SceneModelTest, WhatThePlayerMeetsOrTouchesHasAVisualOrARectangle)
{
    for (const SceneObject* o : engine.objects()) {
        SCOPED_TRACE(o->name());
        if (o->get<Collider>() || o->get<RigidBody>()) {
            EXPECT_NE(o->get<Visual>(), nullptr) << "met but not seen";
        }
        if (is_ui(*o)) {
            EXPECT_NE(o->get<UiRect>(), nullptr) << "a UI element without its rectangle";
        }
        if (const Visual* v = o->get<Visual>()) {
            EXPECT_FALSE(v->parts.empty());
            for (const VisualPart& p : v->parts) {
                EXPECT_GT(p.size.x, 0.0f);
                EXPECT_GT(p.size.z, 0.0f);
                if (p.shape != VisualShape::plane) {
                    EXPECT_GT(p.size.y, 0.0f);
                }
                EXPECT_GT(p.colour.a, 0.0f);
            }
        }
    }
}

// Every object the scene's components switch or place shows something, on it or under it: a
// visual, a view or a rectangle. Markers (bare objects) are only poses; a sound is heard.
TEST_P(SceneModelTest, WhatTheGameSwitchesIsSomethingThePlayerSeesOrHears)
{
    struct Referenced : FieldVisitor {
        std::vector<const SceneObject*> objects;
        void take(const RefBase& ref)
        {
            if (ref.component() == nullptr && ref.object() != nullptr) objects.push_back(ref.object());
        }
        void field(const char*, RefBase& ref) override { take(ref); }
        void field(const char*, RefListBase& list) override
        {
            for (std::size_t i = 0; i < list.size(); ++i) take(list.entry(i));
        }
    } referenced;
    for (Component* c : engine.components()) c->visit_fields(referenced);

    auto shows = [](const SceneObject& root) {
        std::vector<const SceneObject*> stack{&root};
        while (!stack.empty()) {
            const SceneObject* o = stack.back();
            stack.pop_back();
            if (o->get<Visual>() || o->get<Camera>() || o->get<UiRect>() || o->get<AudioSource>()) return true;
            for (const SceneObject* child : o->children()) stack.push_back(child);
        }
        return false;
    };
    for (const SceneObject* o : referenced.objects) {
        SCOPED_TRACE(o->name());
        const bool marker = o->components().empty() && o->children().empty();
        EXPECT_TRUE(marker || shows(*o));
    }
}

TEST_P(SceneModelTest, EveryRectangleFitsItsParentAndTheWindowAtSixteenNineAndFourThree)
{
    for (const Window& w : windows) {
        const ScreenRect window{{0, 0}, w.size};
        for (const SceneObject* o : engine.objects()) {
            const UiRect* rect = o->get<UiRect>();
            if (rect == nullptr) continue;
            SCOPED_TRACE(o->name() + " at " + w.name);
            const ScreenRect r = rect->in_window(w.size);
            EXPECT_GT(r.size().x, 0.0f);
            EXPECT_GT(r.size().y, 0.0f);
            EXPECT_TRUE(window.contains(r)) << describe(r) << " is cut off";
            if (const UiRect* parent = rect->parent_rect()) {
                EXPECT_TRUE(parent->in_window(w.size).contains(r)) << describe(r) << " leaves its parent";
            }
        }
    }
}

TEST_P(SceneModelTest, ButtonsAreLargeAndNoControlCoversAnother)
{
    for (const SceneObject* o : engine.objects()) {
        if (o->get<Button>() == nullptr) continue;
        SCOPED_TRACE(o->name());
        const glm::vec2 size = require(o->get<UiRect>(), o->name()).on_canvas().size();
        EXPECT_GE(size.x, touch_target);
        EXPECT_GE(size.y, touch_target);
    }
    for (const Window& w : windows) {
        for (const SceneObject* o : engine.objects()) {
            const auto& siblings = o->parent() != nullptr ? o->parent()->children() : std::vector<SceneObject*>{};
            if (!is_control(*o) || o->get<UiRect>() == nullptr) continue;
            for (const SceneObject* other : siblings) {
                if (other == o || !is_control(*other) || other->get<UiRect>() == nullptr) continue;
                SCOPED_TRACE(o->name() + " and " + other->name() + " at " + w.name);
                EXPECT_FALSE(o->get<UiRect>()->in_window(w.size).overlaps(other->get<UiRect>()->in_window(w.size)));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneModelTest,
                         ::testing::Values("splash", "profile", "MainMenu", "GAMEPLAY", "AnimalFood"));

// ---- Views --------------------------------------------------------------------------------------

class GameScenes : public ::testing::Test {
protected:
    void launch(const char* scene)
    {
        driver.launch(scene);
        driver.frames(1);
    }

    PlayDriver driver;
    Engine& engine = driver.engine();
};

TEST_F(GameScenes, EveryViewTheGameSwitchesIsACamera)
{
    launch("GAMEPLAY");
    GAMEPLAY& game = *engine.find_component<GAMEPLAY>();
    std::vector<const SceneObject*> views{&game.cam.get(), &game.rcc_cam.get()};
    for (std::size_t i = 0; i < game.Cam0.size(); ++i) views.push_back(&game.Cam0[static_cast<long long>(i)]);
    for (std::size_t i = 0; i < game.CUTSCENESTART.size(); ++i)
        views.push_back(&game.CUTSCENESTART[static_cast<long long>(i)]);
    for (const SceneObject* v : views) EXPECT_NE(v->get<Camera>(), nullptr) << v->name();
    // The driving camera follows the truck from inside the gameplay camera object, so it is
    // hidden whenever that is.
    EXPECT_NE(game.rcc_cam->get<FollowCamera>(), nullptr);
    EXPECT_EQ(game.rcc_cam->parent(), &game.cam.get());
    EXPECT_EQ(game.trailer->parent(), &game.PLAYER.get());

    launch("MainMenu");
    MAINMENU& menu = *engine.find_component<MAINMENU>();
    EXPECT_NE(menu.CUTSCENE->get<Camera>(), nullptr);
    EXPECT_NE(menu.camer->get<Camera>(), nullptr);
}

// The level's UI that can be up at the same moment never overlaps: the instruction panel comes up
// while a skipped opening still runs fast, the advert warning can come at any time, an animal's
// sequence that ends during the pause brings the driving controls back under the pause panel,
// and a rewarded fast-forward can show its panel over the driving controls.
TEST_F(GameScenes, TheLevelsPanelsThatShowTogetherLeaveEachOtherClear)
{
    launch("GAMEPLAY");
    GAMEPLAY& game = *engine.find_component<GAMEPLAY>();
    // The rectangles a player sees of an object: its own, or its controls' for a full-screen group.
    auto seen = [](const SceneObject& root) {
        std::vector<const UiRect*> rects;
        std::vector<const SceneObject*> stack{&root};
        while (!stack.empty()) {
            const SceneObject* o = stack.back();
            stack.pop_back();
            if (o->get<Image>() || o->get<TextBase>() || o->get<Button>()) rects.push_back(o->get<UiRect>());
            if (!o->get<Image>())
                for (const SceneObject* child : o->children()) stack.push_back(child);
        }
        return rects;
    };
    const SceneObject& controls = game.canvas.get();
    std::vector<std::pair<const SceneObject*, const SceneObject*>> together{
        {&game.cutsceneskip.get(), &controls},
        {&game.adWarningText.get(), &controls},
        {&game.PANELS[1], &controls},
        {&game.skipbutton.get(), &game.adWarningText.get()},
        {&game.PANELS[0], &game.adWarningText.get()},
        {&game.PANELS[1], &game.adWarningText.get()},
    };
    for (std::size_t k = 0; k < game.instruction.size(); ++k) {
        together.emplace_back(&game.instruction[static_cast<long long>(k)], &game.cutsceneskip.get());
        together.emplace_back(&game.instruction[static_cast<long long>(k)], &game.adWarningText.get());
    }
    for (const Window& w : windows)
        for (const auto& [a, b] : together)
            for (const UiRect* ra : seen(*a))
                for (const UiRect* rb : seen(*b)) {
                    SCOPED_TRACE(ra->object().name() + " and " + rb->object().name() + " at " + w.name);
                    EXPECT_FALSE(ra->in_window(w.size).overlaps(rb->in_window(w.size)));
                }
}

// The on-screen controls show the group of the scheme chosen in the menu, whichever it is.
TEST_F(GameScenes, TheDrivingControlsShowTheChosenScheme)
{
    constexpr const char* groups[] = {"Button controls", "Tilt controls", "Steering wheel controls",
                                      "Joystick controls"};
    struct Restore {
        ~Restore() { VehicleController::set_control_scheme(0); }
    } restore;
    for (int scheme = 0; scheme < 4; ++scheme) {
        SCOPED_TRACE("scheme " + std::to_string(scheme));
        VehicleController::set_control_scheme(scheme);
        launch("GAMEPLAY");
        ASSERT_TRUE(driver.click("SKIP"));
        driver.run(1.2);
        ASSERT_TRUE(driver.click("engine"));
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(require(engine.find_object(groups[g]), groups[g]).active_in_hierarchy(), g == scheme)
                << groups[g];
    }
}

// ---- The roads ----------------------------------------------------------------------------------

class RoadTest : public GameScenes, public ::testing::WithParamInterface<int> {};

// The truck, driven straight down the road from its start with the throttle held, meets the
// level's coins, its dust, its gate, its animal and its finish, in that order: each shows by what
// the game does when the truck gets there.
TEST_P(RoadTest, TheTruckMeetsTheLevelInTheOrderOfPlay)
{
    const int level = GetParam();
    engine.prefs().set_int(keys::CurrentLevelGameplay, level);
    launch("GAMEPLAY");
    GAMEPLAY& game = *engine.find_component<GAMEPLAY>();

    struct Sign {
        std::string met;
        std::function<bool()> seen;
    };
    std::vector<Sign> signs;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Coin " + std::to_string(level) + "-" + std::to_string(i);
        Ref<SceneObject> coin = &require(engine.find_object(name), name);
        signs.push_back({name, [coin] { return coin.get_if() == nullptr; }});  // taken
    }
    signs.push_back({"dust", [&game] { return game.durtparticle->active_self(); }});
    if (level == 4 || level == 9) signs.push_back({"gate", [&game] { return !game.WALL[0].active_self(); }});
    // Each animal's cutscene follows its level's opening in CUTSCENESTART.
    constexpr int animal_cutscene[] = {1, 3, 5, 7, -1, 10, 12, 14, 16, -1};
    if (const int c = animal_cutscene[level]; c >= 0)
        signs.push_back({"animal", [&game, c] { return game.CUTSCENESTART[c].active_self(); }});
    signs.push_back({"finish", [&game, level] { return !game.FINISHPOINT[level].active_self(); }});

    ASSERT_TRUE(driver.click("SKIP"));
    driver.run(1.2);
    ASSERT_TRUE(driver.click("engine"));
    game.PLAYER->get<VehicleController>()->throttle = 1.0f;
    std::vector<std::string> met;
    std::vector<bool> done(signs.size(), false);
    for (int frame = 0; frame < 120 * 60 && met.size() < signs.size(); ++frame) {
        driver.frames(1);
        for (std::size_t i = 0; i < signs.size(); ++i)
            if (!done[i] && signs[i].seen()) {
                done[i] = true;
                met.push_back(signs[i].met);
            }
    }
    std::vector<std::string> expected;
    for (const Sign& s : signs) expected.push_back(s.met);
    EXPECT_EQ(met, expected);
    EXPECT_EQ(engine.prefs().get_int(keys::money), 15);
}

INSTANTIATE_TEST_SUITE_P(EveryTransportLevel, RoadTest, ::testing::Range(0, 10));

// ---- The truck's skin ---------------------------------------------------------------------------

TEST_F(GameScenes, EveryTruckWearsTheOneTruckMaterialForTheWholeRun)
{
    launch("MainMenu");
    const Visual& showroom = *require(engine.find_object("Showroom truck"), "the showroom truck").get<Visual>();
    ASSERT_NE(showroom.material, nullptr);
    EXPECT_EQ(showroom.material->main_texture, content::default_truck_skin);
    showroom.material->main_texture = "truck_skin_3";  // as the skin shop will

    launch("GAMEPLAY");
    const Visual& truck = *engine.find_component<GAMEPLAY>()->PLAYER->get<Visual>();
    EXPECT_EQ(truck.material, engine.materials().find(content::truck_material));
    EXPECT_EQ(truck.material->main_texture, "truck_skin_3");
}

}  // namespace
}  // namespace wh
