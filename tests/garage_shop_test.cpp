// The skin shop on the main menu's garage: what each skin shows, buying with the coins there
// are, the bought-skin keys in the store, and the preview a locked skin is.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/play_driver.h"
#include "content/scene_kit.h"
#include "core/rewards.h"
#include "core/store_keys.h"
#include "garage/player_selection_controller_qzt.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/ui_button.h"
#include "platform/ui_text.h"
#include "shell/mainmenu.h"
#include "support/temp_dir.h"

namespace wh {
namespace {

constexpr std::int32_t prices[] = {0, 500, 1000, 1500, 2500, 4000};
constexpr int skins = 6;

std::string skin(int i) { return "truck_skin_" + std::to_string(i); }

// The menu launched on a store shaped by `before_launch`, the balance then set to `coins` (the
// menu's own 500 already paid), and the garage open with its shop started.
class Garage {
public:
    explicit Garage(std::int32_t coins, const std::function<void(PreferenceStore&)>& before_launch = {},
                    const std::filesystem::path& data_dir = {})
        : driver(data_dir)
    {
        if (before_launch) before_launch(engine.prefs());
        driver.launch("MainMenu");
        driver.frames(1);
        engine.prefs().set_int(keys::money, coins);
        EXPECT_TRUE(driver.click("PLAY"));
        driver.frames(1);
        shop = PlayerSelectionController_QZT::Instance();
    }
    // Browses to skin `i` with the shop's own buttons.
    void show(int i)
    {
        while (shop->textureIndex < i) ASSERT_TRUE(driver.click("NextTexture"));
        while (shop->textureIndex > i) ASSERT_TRUE(driver.click("PreviousTexture"));
    }
    bool click(const char* handler) { return driver.click(handler); }
    std::int32_t money() { return engine.prefs().get_int(keys::money); }
    PrefValue key(int i) { return engine.prefs().get(keys::TextureUnlocked(i)); }
    const std::string& worn() { return engine.materials().find(content::truck_material)->main_texture; }
    bool locked() { return shop->BuyTextureButton->active_self() && shop->lockimg->active_self(); }
    bool unlocked() { return !shop->BuyTextureButton->active_self() && !shop->lockimg->active_self(); }

    PlayDriver driver;
    Engine& engine = driver.engine();
    PlayerSelectionController_QZT* shop = nullptr;
};

TEST(SkinShop, AFreshInstallOffersSkinZeroAndPricesTheRest)
{
    Garage g(500);
    ASSERT_NE(g.shop, nullptr);
    for (int i = 0; i < skins; ++i) {
        SCOPED_TRACE(skin(i));
        g.show(i);
        EXPECT_EQ(g.worn(), skin(i)) << "shown on the truck at once, bought or not";
        EXPECT_EQ(g.shop->TexturePriceText->text, std::to_string(prices[i]));
        EXPECT_TRUE(i == 0 ? g.unlocked() : g.locked());
        EXPECT_EQ(g.shop->useTextureButton->interactable, i == 0);
        EXPECT_EQ(g.shop->previousButton->interactable, i > 0);
        EXPECT_EQ(g.shop->nextButton->interactable, i < skins - 1);
    }
    // At the ends the handlers do nothing: no wrap.
    g.shop->NextTexture();
    EXPECT_EQ(g.shop->textureIndex, skins - 1);
    g.show(0);
    g.shop->PreviousTexture();
    EXPECT_EQ(g.shop->textureIndex, 0);
    EXPECT_EQ(g.worn(), skin(0));
    for (int i = 0; i < skins; ++i) EXPECT_EQ(g.key(i), PrefValue{}) << i;
}

TEST(SkinShop, ABalanceBelowThePriceBuysNothingAndExactlyThePriceBuysTheSkin)
{
    struct Case {
        std::int32_t coins;
        bool bought;
        std::int32_t left;
    };
    const Case cases[] = {{300, false, 300}, {499, false, 499}, {500, true, 0}, {1200, true, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins");
        Garage g(c.coins);
        ASSERT_NE(g.shop, nullptr);
        g.show(1);
        ASSERT_TRUE(g.click("PurchaseTexture"));
        EXPECT_EQ(g.money(), c.left);
        EXPECT_TRUE(c.bought ? g.unlocked() : g.locked());
        EXPECT_EQ(g.shop->useTextureButton->interactable, c.bought);
        EXPECT_EQ(g.shop->TexturePriceText->text, c.bought ? "0" : "500");
        EXPECT_EQ(g.key(1), c.bought ? PrefValue{std::int32_t{1}} : PrefValue{});
        g.driver.frames(1);
        EXPECT_EQ(g.engine.find_component<MAINMENU>()->ccount[1].text, std::to_string(c.left))
            << "the garage's coins follow within a frame";
    }
}

TEST(SkinShop, TheFirstPurchaseWritesEveryKeyAndTheNextVisitFindsTheSkinBought)
{
    testing::TempDir dir;
    {
        Garage first(2000, {}, dir.path());
        ASSERT_NE(first.shop, nullptr);
        first.show(3);
        ASSERT_TRUE(first.click("PurchaseTexture"));
        for (int i = 0; i < skins; ++i) EXPECT_EQ(first.key(i), PrefValue{std::int32_t{i == 3 ? 1 : 0}}) << i;
        EXPECT_EQ(first.money(), 500);
        EXPECT_FALSE(first.click("PurchaseTexture")) << "the buy button goes with the lock";
        first.shop->PurchaseTexture();
        EXPECT_EQ(first.money(), 500) << "a bought skin is not bought twice";
    }
    Garage second(0, {}, dir.path());
    ASSERT_NE(second.shop, nullptr);
    second.show(3);
    EXPECT_TRUE(second.unlocked());
    EXPECT_EQ(second.shop->TexturePriceText->text, "0");
    EXPECT_EQ(second.shop->textureIndex, 3);
}

TEST(SkinShop, AStoredTwoIsNoPurchaseTheSkinStaysLockedAndCannotBeBought)
{
    Garage g(5000, [](PreferenceStore& prefs) { prefs.set_int(keys::TextureUnlocked(2), 2); });
    ASSERT_NE(g.shop, nullptr);
    g.show(2);
    EXPECT_TRUE(g.locked());
    EXPECT_FALSE(g.shop->useTextureButton->interactable);
    EXPECT_EQ(g.shop->TexturePriceText->text, "1000");
    ASSERT_TRUE(g.click("PurchaseTexture"));
    EXPECT_EQ(g.money(), 5000);
    EXPECT_EQ(g.key(2), PrefValue{std::int32_t{2}});
    EXPECT_TRUE(g.locked());
}

TEST(SkinShop, UseLogsOnlyABoughtSkin)
{
    Garage g(500, [](PreferenceStore& prefs) { prefs.set_int(keys::TextureUnlocked(4), 1); });
    ASSERT_NE(g.shop, nullptr);
    ASSERT_TRUE(g.click("UseTexture"));  // skin 0: free, but not bought
    g.show(4);
    ASSERT_TRUE(g.click("UseTexture"));
    g.show(1);
    g.shop->UseTexture();  // locked: its button is not even interactable
    EXPECT_EQ(g.engine.log().count("Using texture: truck_skin_0"), 0u);
    EXPECT_EQ(g.engine.log().count("Using texture: truck_skin_4"), 1u);
    EXPECT_EQ(g.engine.log().count("Using texture: truck_skin_1"), 0u);
    EXPECT_EQ(g.worn(), skin(1));
}

// A locked skin is only a preview: leaving the garage either way puts back the last skin shown
// that the player may wear, on the truck and in the shop.
TEST(SkinShop, LeavingTheGarageTakesAPreviewOffTheTruck)
{
    Garage g(1000);
    ASSERT_NE(g.shop, nullptr);
    g.show(2);
    ASSERT_TRUE(g.click("PurchaseTexture"));
    g.show(4);
    EXPECT_EQ(g.worn(), skin(4));
    ASSERT_TRUE(g.click("next"));  // on to the mode selection
    EXPECT_EQ(g.worn(), skin(2));
    ASSERT_TRUE(g.click("modeback"));
    EXPECT_EQ(g.shop->textureIndex, 2);
    EXPECT_TRUE(g.unlocked());
    g.show(5);
    ASSERT_TRUE(g.click("garageback"));
    EXPECT_EQ(g.worn(), skin(2));
    // A skin the player may wear stays on.
    ASSERT_TRUE(g.click("PLAY"));
    g.show(0);
    ASSERT_TRUE(g.click("garageback"));
    EXPECT_EQ(g.worn(), skin(0));
    EXPECT_EQ(g.engine.log().error_count(), 0u);
}

TEST(SkinShop, TheAdvertButtonAsksForFiveHundredCoins)
{
    Garage g(0);
    rewards::reward_count = 3;
    ASSERT_TRUE(g.click("watchadd"));
    EXPECT_EQ(rewards::reward_count, rewards::coins);
    // No advertising manager in a menu launched on its own: nothing more happens.
    g.driver.run(2.0);
    EXPECT_EQ(g.money(), 0);
    EXPECT_EQ(g.engine.log().error_count(), 0u);
}

}  // namespace
}  // namespace wh
