// The whole-state digest a recording checks its replay by: what its parts say, how finely they
// tell two states apart, and that each thing it covers counts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/state_digest.h"
#include "platform/engine.h"
#include "platform/walker.h"
#include "support/temp_dir.h"

namespace wh {
namespace {

// A scene of two objects, one switched off, and a component to ask for adverts with.
struct Game {
    Game() : engine({dir.path()})
    {
        auto build = [](Engine& e) {
            SceneObject& truck = e.create_object("Truck");
            // These values sit just off a printed step, so the digest has to round them: 1.0004
            // reads as 1.000, while -0.0004 would keep a minus sign if it were merely cut to three
            // decimals.
            truck.set_position({1.0004f, -0.0004f, 2.5f});
            truck.set_rotation(from_euler_degrees({0.0f, 359.996f, 0.0f}));
            // The gate is given no pose, so its line in the digest repeats the truck's. The quotes
            // in its name make the digest escape them.
            e.create_object("Gate \"north\"", &truck).set_active(false);
            truck.add<Walker>();
        };
        engine.scenes().add("yard", build);
        engine.scenes().add("shed", build);  // the same, by another name
        engine.launch("yard");
    }
    // Looked up by name on each call, so it also finds the new truck after a scene change. The
    // scene must hold one, as the result is not checked for null.
    SceneObject& truck() { return *engine.find_object("Truck"); }
    Component& asker() { return *truck().get<Walker>(); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
    }
    std::string hash() { return state_digest(engine).hash; }

    // Declared before the engine, which is built from its path: members are destroyed in reverse
    // order, so the directory outlasts the engine.
    testing::TempDir dir;
    Engine engine;
};

TEST(StateDigest, ItsPartsReadAsATesterComparesThem)
{
    Game game;
    game.engine.prefs().set_int("money", 500);
    game.engine.prefs().set_string("username", "Ada \"A\"");
    const StateDigest digest = state_digest(game.engine);
    // Compared as a whole vector, so the order of the parts counts as well as their text.
    const std::vector<std::string> parts{
        "scene \"yard\"",
        "speed 1",
        // Poses to the millimetre and the hundredth of a degree: no -0.000, and 359.996° is 0°.
        "object \"Truck\" on (1.000, 0.000, 2.500) (0.00, 0.00, 0.00)",
        "object \"Gate \\\"north\\\"\" off (1.000, 0.000, 2.500) (0.00, 0.00, 0.00)",
        "pref \"money\" 500",
        "pref \"username\" \"Ada \\\"A\\\"\"",
        "advert none",
    };
    EXPECT_EQ(digest.parts, parts);
    ASSERT_EQ(digest.hash.size(), 16u);
    EXPECT_EQ(digest.hash.find_first_not_of("0123456789abcdef"), std::string::npos) << digest.hash;
    // A second digest of the untouched game must agree, so taking one may not alter what it
    // measures.
    EXPECT_EQ(state_digest(game.engine).hash, digest.hash);
}

TEST(StateDigest, EachThingItCoversChangesIt)
{
    struct Case {
        const char* what;
        std::function<void(Game&)> change;
    };
    // The pose cases move just past the rounding: z goes from 2.500 to 2.501, and the yaw from a
    // printed 0.00 to 0.02.
    const Case cases[] = {
        {"a millimetre", [](Game& g) { g.truck().set_position(g.truck().position() + glm::vec3(0.0f, 0.0f, 0.001f)); }},
        {"a hundredth of a degree",
         [](Game& g) { g.truck().set_rotation(from_euler_degrees({0.0f, 0.02f, 0.0f})); }},
        {"an object's own flag", [](Game& g) { g.engine.find_object("Gate \"north\"")->set_active(true); }},
        {"a new object", [](Game& g) { g.engine.create_object("Coin"); }},
        {"the game speed", [](Game& g) { g.engine.set_game_speed(0.5f); }},
        {"a stored value", [](Game& g) { g.engine.prefs().set_int("money", 1); }},
        {"the scene", [](Game& g) {
             // The frame lets the requested scene come in before the hash is taken.
             g.engine.load_scene("shed");
             g.frames(1);
         }},
        {"a banner view", [](Game& g) {
             AdNetwork& ads = g.engine.ad_network();
             ads.create_banner(g.asker(), 0, "unit", BannerSize::standard, BannerPosition::top)->load();
             // Forty frames are about two thirds of a second of game time for the load to finish
             // in.
             g.frames(40);
         }},
        {"an advert held ready", [](Game& g) {
             // Static, so that the advert is still held when the loop takes its hash after this
             // lambda has returned.
             static std::shared_ptr<FullScreenAd> held;
             g.engine.ad_network().load(g.asker(), AdFormat::rewarded, "unit", {},
                                        [](std::shared_ptr<FullScreenAd> ad, auto) { held = std::move(ad); });
             g.frames(40);
             ASSERT_NE(held, nullptr);
             held.reset();  // dropped by the game, it is no longer part of the state
             EXPECT_TRUE(g.engine.ad_network().loaded_adverts().empty());
             // Loaded again because the reset emptied the list, which would leave the hash no
             // advert to show.
             g.engine.ad_network().load(g.asker(), AdFormat::rewarded, "unit", {},
                                        [](std::shared_ptr<FullScreenAd> ad, auto) { held = std::move(ad); });
             g.frames(40);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh game for each case keeps one change from hiding or causing the next one's
        // difference.
        Game game;
        const std::string before = game.hash();
        c.change(game);
        EXPECT_NE(game.hash(), before);
    }
}

TEST(StateDigest, WhatARoundingHidesLeavesItAlone)
{
    Game game;
    const std::string before = game.hash();
    // From 2.5 to 2.5003, which still prints as 2.500.
    game.truck().set_position(game.truck().position() + glm::vec3(0.0f, 0.0f, 0.0003f));
    game.frames(3);  // time passing by itself changes nothing here
    EXPECT_EQ(game.hash(), before);
}

}  // namespace
}  // namespace wh
