// Reading the game by name, as the runner and the debug panel do: the transport scene, the
// advertising manager's slots and adverts, the skin shop's lists; and the scene order the
// reads search, kept between changes of the hierarchy.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/admob_ad_manager.h"
#include "app/play_driver.h"
#include "app/scenario_script.h"
#include "core/scene_names.h"
#include "platform/engine.h"
#include "platform/inspector.h"
#include "platform/rigid_body.h"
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

// What a path reads, or why it resolves to nothing.
std::string read(const Inspector& inspector, const char* path)
{
    auto value = inspector.resolve(path);
    if (auto* why = std::get_if<std::string>(&value)) return "resolves to nothing: " + *why;
    return std::get<InspectValue>(value).to_string();
}

std::string field(Component& component, std::string_view name)
{
    for (const auto& [n, value] : Inspector::fields(component))
        if (n == name) return value;
    return "not listed";
}

// The manager's slots are the scene's from the start; its views and adverts exist once the
// network has started, and each advert reads as a fill it still holds, then as on screen.
TEST(InspectorAdverts, TheManagersSlotsAndAdvertsReadByName)
{
    PlayDriver driver;
    driver.engine().ad_network().set_auto_close(false);
    driver.launch(scenes::splash);
    driver.frames(1);
    Inspector& inspector = driver.inspector();
    auto& ads = *static_cast<AdmobAdManager*>(inspector.find("AdmobAdManager"));

    EXPECT_EQ(read(inspector, "AdmobAdManager.banner[2].BannerPosition"), "4");  // bottom left
    EXPECT_EQ(read(inspector, "AdmobAdManager.banner[0].adSize"), "\"Banner\"");
    EXPECT_EQ(field(ads, "banner"),
              "[{BannerId \"\", BannerPosition 2, adSize Banner, isAlwaysShowingAd false, isAlreadyShowing false, "
              "bannerLoaded false, _adsize standard}, "
              "{BannerId \"\", BannerPosition 3, adSize Banner, isAlwaysShowingAd false, isAlreadyShowing false, "
              "bannerLoaded false, _adsize standard}, "
              "{BannerId \"\", BannerPosition 4, adSize Banner, isAlwaysShowingAd false, isAlreadyShowing false, "
              "bannerLoaded false, _adsize standard}]");
    EXPECT_EQ(field(ads, "_bannerView"), "[]");
    for (const char* advert : {"_interstitialAd", "appOpenAd", "_rewardedAd", "_rewardedInterstitialAd"}) {
        SCOPED_TRACE(advert);
        EXPECT_EQ(field(ads, advert), "absent");
    }
    EXPECT_EQ(read(inspector, "AdmobAdManager._bannerView[0].loaded"),
              "resolves to nothing: \"AdmobAdManager._bannerView[0]\" is outside the list (it holds 0)");

    driver.run(1.0);  // start-up, and every load answered
    EXPECT_EQ(read(inspector, "AdmobAdManager.banner[2].bannerLoaded"), "true");
    EXPECT_EQ(field(ads, "_bannerView"), "[{loaded true, shown false}, {loaded true, shown false}, "
                                         "{loaded true, shown false}]");
    for (const char* advert : {"_interstitialAd", "appOpenAd", "_rewardedAd", "_rewardedInterstitialAd"}) {
        SCOPED_TRACE(advert);
        EXPECT_EQ(field(ads, advert), "{loaded true, shown false}");
    }

    // The splash shows its app-open advert 7 s in: used up, and on screen until closed.
    ASSERT_TRUE(driver.run_until([&] { return driver.engine().ad_network().on_screen() == AdOnScreen::app_open; }, 7));
    EXPECT_EQ(read(inspector, "AdmobAdManager.appOpenAd.loaded"), "false");
    EXPECT_EQ(read(inspector, "AdmobAdManager.appOpenAd.shown"), "true");
    ASSERT_TRUE(driver.run_until([&] { return driver.engine().scene_name() == scenes::profile; }, 1));
    EXPECT_EQ(read(inspector, "AdmobAdManager._bannerView[0].shown"), "true");  // the profile's top banners
    EXPECT_EQ(read(inspector, "AdmobAdManager._bannerView[2].shown"), "false");
    ASSERT_TRUE(driver.engine().ad_network().close_current());
    driver.frames(1);
    EXPECT_EQ(read(inspector, "AdmobAdManager.appOpenAd"), "absent") << "the next one is asked for";
}

TEST(InspectorShop, TheSkinShopsListsOfNumbersRead)
{
    PlayDriver driver;
    driver.launch(scenes::MainMenu);
    driver.frames(1);
    ASSERT_TRUE(driver.click("PLAY"));
    driver.frames(1);
    const Inspector& inspector = driver.inspector();
    const std::pair<const char*, const char*> cases[] = {
        {"PlayerSelectionController_QZT.texturePrices[0]", "0"},     // first
        {"PlayerSelectionController_QZT.texturePrices[5]", "4000"},  // last
        {"PlayerSelectionController_QZT.texturePrices[6]",
         "resolves to nothing: \"PlayerSelectionController_QZT.texturePrices[6]\" is outside the list (it holds 6)"},
        {"PlayerSelectionController_QZT.textureIndex[0]",
         "resolves to nothing: \"PlayerSelectionController_QZT.textureIndex[0]\" is not a list entry"},
        {"PlayerSelectionController_QZT.texturePrices[5].coins",
         "resolves to nothing: \"PlayerSelectionController_QZT.texturePrices[5]\" has no field \"coins\""},
        {"PlayerSelectionController_QZT.unlockedTextures[0]", "0"},  // as stored: skin 0 is free without it
        {"PlayerSelectionController_QZT.unlockedTextures[1]", "0"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(read(inspector, path), expected);
    }
    ASSERT_TRUE(driver.click("NextTexture"));
    ASSERT_TRUE(driver.click("PurchaseTexture"));
    EXPECT_EQ(read(inspector, "PlayerSelectionController_QZT.unlockedTextures[1]"), "1");
    EXPECT_EQ(field(*inspector.find("PlayerSelectionController_QZT"), "unlockedTextures"), "[0, 1, 0, 0, 0, 0]");
}

// ---- Scene order ----------------------------------------------------------------------------

class Probe : public Component {
    WH_COMPONENT(Probe)
};

// The order a fresh walk of the hierarchy finds.
std::vector<Component*> walked(Engine& engine)
{
    const SceneOrder order = Inspector(engine).in_scene_order();
    return {order.begin(), order.end()};
}

TEST(SceneOrder, IsBuiltAgainOnceAfterEachChangeOfTheHierarchysShapeAndNeverBetween)
{
    PlayDriver driver;
    Engine& engine = driver.engine();
    Inspector& inspector = driver.inspector();
    SceneObject& a = engine.create_object("a");
    a.add<Probe>();
    SceneObject& b = engine.create_object("b", &a);
    b.add<Probe>();
    SceneObject& c = engine.create_object("c");
    c.add<Probe>();
    inspector.in_scene_order();
    std::size_t builds = inspector.scene_order_builds();

    // Reads, a quiet frame, switching and moving change nothing of the order.
    auto unchanged = [&](const char* what, auto&& act) {
        SCOPED_TRACE(what);
        act();
        inspector.in_scene_order();
        inspector.find("Probe", 1);
        EXPECT_EQ(inspector.scene_order_builds(), builds);
    };
    unchanged("reads", [&] { EXPECT_NE(inspector.find("Probe", 2), nullptr); });
    unchanged("a frame", [&] { engine.frame(1.0 / 60); });
    unchanged("switched off and on", [&] {
        b.set_active(false);
        a.set_active(false);
        a.set_active(true);
    });
    unchanged("moved", [&] { a.set_position({1, 2, 3}); });
    unchanged("a parent that is already the parent", [&] { b.set_parent(&a); });
    unchanged("a parent that would make a cycle", [&] { a.set_parent(&b); });

    // Each change: one build when next asked, and the order is the one a fresh walk finds.
    auto changed = [&](const char* what, auto&& act) {
        SCOPED_TRACE(what);
        act();
        EXPECT_EQ(inspector.scene_order_builds(), builds) << "built only when asked";
        const SceneOrder order = inspector.in_scene_order();
        inspector.in_scene_order();
        inspector.find("Probe");
        EXPECT_EQ(inspector.scene_order_builds(), ++builds);
        EXPECT_EQ(std::vector<Component*>(order.begin(), order.end()), walked(engine));
    };
    changed("an object created", [&] { engine.create_object("d"); });
    changed("a component added", [&] { engine.find_object("d")->add<Probe>(); });
    changed("a parent changed", [&] { c.set_parent(&b); });
    changed("a root made a root again", [&] { c.set_parent(nullptr); });
    changed("a root kept across loads", [&] { c.keep_across_loads(); });
    changed("an object destroyed", [&] { b.destroy(); });
    unchanged("the destroyed freed at the end of the frame", [&] { engine.frame(1.0 / 60); });
}

// A walk over the order stays sound while the walk reshapes the hierarchy and asks again.
TEST(SceneOrder, AWalkKeepsTheOrderItWasGivenWhileTheHierarchyChanges)
{
    PlayDriver driver;
    Engine& engine = driver.engine();
    Inspector& inspector = driver.inspector();
    for (const char* name : {"a", "b", "c"}) engine.create_object(name).add<Probe>();
    const SceneOrder order = inspector.in_scene_order();
    const std::vector<Component*> before(order.begin(), order.end());
    std::vector<Component*> seen;
    for (Component* component : order) {
        seen.push_back(component);
        if (component->object().name() == "a") {
            engine.find_object("b")->destroy();
            engine.create_object("d").add<Probe>();
            EXPECT_EQ(inspector.in_scene_order().size(), 3u);  // a, c, d
        }
    }
    EXPECT_EQ(seen, before);
    EXPECT_TRUE(before[1]->destroyed());
    EXPECT_EQ(std::vector<Component*>(order.begin(), order.end()), before);
}

// Through a whole level, with scenes built and torn down around it, the kept order is always the
// one a fresh walk finds: no change of the hierarchy goes unseen.
TEST(SceneOrder, TheKeptOrderFollowsALevelPlayedFromTheMenu)
{
    PlayDriver driver;
    driver.engine().prefs().set_int(keys::CurrentLevelGameplay, 0);
    driver.launch(scenes::MainMenu);
    Inspector& inspector = driver.inspector();
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        const SceneOrder order = inspector.in_scene_order();
        EXPECT_EQ(std::vector<Component*>(order.begin(), order.end()), walked(driver.engine()));
    };
    same("launched");
    for (const char* handler : {"PLAY", "next", "carrier"}) {
        ASSERT_TRUE(driver.click(handler)) << handler;
        driver.run(2.5);
        same(handler);
    }
    ASSERT_TRUE(driver.click("SelectLevel", 0));
    ASSERT_TRUE(driver.run_until([&] { return driver.engine().scene_name() == scenes::GAMEPLAY; }, 15));
    same("the level loaded");
    for (int second = 0; second < 20; ++second) {
        driver.run(1.0);
        same("the level played");
    }
}

}  // namespace
}  // namespace wh
