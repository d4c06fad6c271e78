// The real window under a display (Xvfb with Mesa's software renderer in scripts/test): scripted
// sessions played through it, checked on their screenshots as a player would see them — a first
// launch (whose recording is replayed headless), the menu's adverts, the garage's skins, a
// feeding level on foot — and a second window on a data folder in use. ctest runs each session's tests as a test of its own
// (--gtest_filter=SUITE.*), so the sessions play side by side.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/data_folder_lock.h"
#include "played_in_the_window.h"

namespace wh {
namespace {

namespace fs = std::filesystem;
using testing::have_display;
using testing::hex;
using testing::PlayedInTheWindow;
using testing::Picture;
using testing::Rgb;
using testing::run_wildhaul;
using testing::Session;
using testing::TempDir;

constexpr Rgb white = hex(0xFFFFFF);
constexpr Rgb backdrop = hex(0x1E3A5F);
constexpr Rgb panel = hex(0x12263F);
constexpr Rgb button = hex(0xF2A516);
constexpr Rgb bar_track = hex(0x0B1622);

// The scripted first launch: the splash hands over to the loader at 7 s; the profile is up from
// about 7.2 s and clear of the advert panel from about 10.2 s; the main menu from about 16 s;
// the level's truck is driving from about 25 s.
class FirstLaunchInTheWindow : public PlayedInTheWindow<FirstLaunchInTheWindow> {
public:
    static Session session()
    {
        return {"level_in_the_window",
                {{"7.05", "loading.png"}, {"10.8", "profile.png"}, {"17.6", "menu.png"}, {"30", "level.png"}},
                true};
    }
};

// The menu with its banners from about 16.5 s; the advert on screen from about 24.5 s.
class MenuAdvertInTheWindow : public PlayedInTheWindow<MenuAdvertInTheWindow> {
public:
    static Session session()
    {
        return {"menu_advert_in_the_window", {{"17.6", "menu_banners.png"}, {"25.5", "menu_advert.png"}}};
    }
};

// The garage with the skin bought and the camera settled from about 43 s; the level's truck
// driving in it from about 53 s.
class GarageSkinInTheWindow : public PlayedInTheWindow<GarageSkinInTheWindow> {
public:
    static Session session()
    {
        return {"garage_skin_in_the_window", {{"44", "garage_skin.png"}, {"56", "level_skin.png"}}};
    }
};

// Feeding level 2 on foot: the farmer has walked onto his first piece of cow grass by about 14 s.
class OnFootInTheWindow : public PlayedInTheWindow<OnFootInTheWindow> {
public:
    static Session session() { return {"on_foot_in_the_window", {{"14.6", "on_foot.png"}}, false, "AnimalFood"}; }
};

// The settings with the wheel chosen, from about 0.1 s.
class SettingsInTheWindow : public PlayedInTheWindow<SettingsInTheWindow> {
public:
    static Session session() { return {"settings_in_the_window", {{"0.9", "settings.png"}}, false, "MainMenu"}; }
};

// The transport levels, three of them open, from about 0.1 s.
class LevelSelectionInTheWindow : public PlayedInTheWindow<LevelSelectionInTheWindow> {
public:
    static Session session() { return {"level_selection_in_the_window", {{"0.9", "level_selection.png"}}, false, "MainMenu"}; }
};

TEST_F(FirstLaunchInTheWindow, TheSplashShowsItsLoadingBar)
{
    ASSERT_TRUE(played());
    const Picture p = shot("loading.png");
    ASSERT_TRUE(p.loaded());
    EXPECT_EQ(p.width(), 1280);
    EXPECT_EQ(p.height(), 720);
    EXPECT_GT(p.share(0.0, 0.2, 1.0, 0.7, backdrop), 0.8);
    // "Loading" in the middle, the bar along the bottom, partly filled from the left.
    EXPECT_GT(p.share(0.4, 0.38, 0.6, 0.47, white), 0.08);
    EXPECT_GT(p.share(0.2, 0.80, 0.8, 0.83, bar_track) + p.share(0.2, 0.80, 0.8, 0.83, button), 0.9);
    EXPECT_GT(p.share(0.189, 0.80, 0.194, 0.83, button), 0.5);
    EXPECT_LT(p.share(0.5, 0.80, 0.8, 0.83, button), 0.01);
    EXPECT_GT(p.share(0.45, 0.68, 0.55, 0.77, white), 0.1);  // the percentage over it
}

TEST_F(FirstLaunchInTheWindow, TheProfileShowsItsTitleAvatarsAndButtons)
{
    ASSERT_TRUE(played());
    const Picture p = shot("profile.png");
    ASSERT_TRUE(p.loaded());
    EXPECT_GT(p.colours(), 8);
    EXPECT_GT(p.share(0.35, 0.07, 0.65, 0.16, white), 0.1);      // "Your profile"
    EXPECT_GT(p.share(0.30, 0.35, 0.70, 0.45, panel), 0.02);     // the avatar panel between the avatars
    EXPECT_GT(p.share(0.42, 0.72, 0.58, 0.82, button), 0.35);    // Back, bottom centre
    EXPECT_GT(p.share(0.02, 0.12, 0.10, 0.25, white), 0.05);     // the profile card's avatar
}

TEST_F(FirstLaunchInTheWindow, TheMainMenuShowsPlayOverTheWorld)
{
    ASSERT_TRUE(played());
    const Picture p = shot("menu.png");
    ASSERT_TRUE(p.loaded());
    EXPECT_GT(p.colours(), 12);
    EXPECT_GT(p.share(0.36, 0.52, 0.64, 0.64, button), 0.5);  // Play below the middle
    EXPECT_GT(p.share(0.0, 0.2, 1.0, 0.3, hex(0x8CBCEB), 40), 0.3);  // the sky of the world behind
}

TEST_F(FirstLaunchInTheWindow, ALevelInProgressShowsTheRoadTheTruckAndTheControls)
{
    ASSERT_TRUE(played());
    const Picture p = shot("level.png");
    ASSERT_TRUE(p.loaded());
    EXPECT_GT(p.colours(), 20);
    EXPECT_GT(p.share(0.3, 0.15, 0.7, 0.25, hex(0x8CBCEB), 40), 0.3);       // sky
    EXPECT_GT(p.share(0.0, 0.45, 1.0, 0.95, hex(0x62943F), 45), 0.15);      // grass
    EXPECT_GT(p.share(0.35, 0.75, 0.65, 1.0, hex(0x505050), 30), 0.3);      // the road ahead
    EXPECT_GT(p.share(0.65, 0.15, 1.0, 0.35, button), 0.1);                 // pause, view, controls
    EXPECT_GT(p.share(0.0, 0.75, 0.3, 1.0, white), 0.05);                   // the steering arrows
}

TEST_F(MenuAdvertInTheWindow, TheMenuShowsItsBannersAndAFullScreenAdvertCoversThem)
{
    ASSERT_TRUE(played());
    constexpr Rgb banner = hex(0xECECF0);
    constexpr Rgb overlay = hex(0x10121C);
    constexpr Rgb card = hex(0x3A6E9F);
    // The two top banners in the corners, the menu's sky between them.
    const Picture menu = shot("menu_banners.png");
    ASSERT_TRUE(menu.loaded());
    EXPECT_GT(menu.share(0.01, 0.01, 0.25, 0.06, banner), 0.6);
    EXPECT_GT(menu.share(0.75, 0.01, 0.99, 0.06, banner), 0.6);
    EXPECT_LT(menu.share(0.30, 0.0, 0.70, 0.06, banner), 0.01);
    EXPECT_GT(menu.share(0.36, 0.50, 0.64, 0.80, button), 0.2);  // Play, over the world
    // The advert over all of it, banners and menu alike: its card in the middle with the title,
    // the close button in the top right corner.
    const Picture advert = shot("menu_advert.png");
    ASSERT_TRUE(advert.loaded());
    EXPECT_LT(advert.share(0.01, 0.01, 0.25, 0.06, banner), 0.01);
    EXPECT_LT(advert.share(0.75, 0.01, 0.90, 0.06, banner), 0.01);
    EXPECT_LT(advert.share(0.0, 0.0, 1.0, 1.0, button, 8), 0.05);  // the menu's buttons are gone
    EXPECT_GT(advert.share(0.0, 0.1, 0.25, 0.95, overlay, 12), 0.95);
    EXPECT_GT(advert.share(0.75, 0.2, 1.0, 0.95, overlay, 12), 0.95);
    EXPECT_GT(advert.share(0.28, 0.32, 0.72, 0.68, card), 0.6);
    EXPECT_GT(advert.share(0.35, 0.35, 0.65, 0.45, white), 0.05);  // "Advert"
    EXPECT_GT(advert.share(0.92, 0.03, 0.98, 0.14, button), 0.5);
}

// Skin 2 tints the truck's white body by (0.5, 0.7, 1.0), so its faces show as shades of this.
constexpr Rgb skin_2 = hex(0x7AABF4);

TEST_F(GarageSkinInTheWindow, TheGarageShowsTheTruckInTheSkinBought)
{
    ASSERT_TRUE(played());
    const Picture p = shot("garage_skin.png");
    ASSERT_TRUE(p.loaded());
    EXPECT_GT(p.shade_share(0.15, 0.42, 0.52, 0.66, skin_2), 0.3);  // the truck, front left
    EXPECT_GT(p.share(0.40, 0.05, 0.60, 0.14, white), 0.1);         // "Garage"
    EXPECT_GT(p.share(0.52, 0.83, 0.71, 0.94, button, 40), 0.5);    // Use, in the shop's panel
}

TEST_F(GarageSkinInTheWindow, TheNextLevelsTruckWearsTheSkinBought)
{
    ASSERT_TRUE(played());
    const Picture p = shot("level_skin.png");
    ASSERT_TRUE(p.loaded());
    EXPECT_GT(p.shade_share(0.475, 0.375, 0.525, 0.425, skin_2), 0.5);  // the cab's roof ahead of the trailer
    EXPECT_GT(p.share(0.35, 0.75, 0.65, 1.0, hex(0x505050), 30), 0.3);  // on the road
}

// The mark of the controls in use is a green tick on the top-right corner of the chosen button
// (at 1280 x 720 the four buttons' corners stand at these fractions of the width) and a white
// ring round it.
TEST_F(SettingsInTheWindow, TheControlsInUseAreMarked)
{
    ASSERT_TRUE(played());
    const Picture p = shot("settings.png");
    ASSERT_TRUE(p.loaded());
    constexpr Rgb tick = hex(0x2E9E4F);
    constexpr double corners[] = {0.339, 0.490, 0.641, 0.792};  // Buttons, Tilt, Wheel, Joystick
    constexpr double wheel = 2;
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const double share = p.share(corners[c] - 0.012, 0.49, corners[c] + 0.012, 0.53, tick);
        if (c == wheel)
            EXPECT_GT(share, 0.3);
        else
            EXPECT_LT(share, 0.02);
    }
    // The ring along the top of the wheel's button, none along the others'.
    EXPECT_GT(p.share(0.53, 0.495, 0.60, 0.5, white, 30), 0.5);
    EXPECT_LT(p.share(0.23, 0.495, 0.30, 0.5, white, 30), 0.05);
}

// Open tiles are bright country under a sky, locked ones a padlock on grey: at 1280 x 720 the
// first row's tiles stand at these fractions of the width, and levels 1 to 3 are open.
TEST_F(LevelSelectionInTheWindow, OpenTilesShowTheirCountryAndLockedOnesAPadlock)
{
    ASSERT_TRUE(played());
    const Picture p = shot("level_selection.png");
    ASSERT_TRUE(p.loaded());
    constexpr Rgb grass = hex(0x62A83F);
    constexpr double middles[] = {0.229, 0.365, 0.5, 0.635, 0.771};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const double x0 = middles[k] - 0.05, x1 = middles[k] + 0.05;
        if (k < 3) {
            EXPECT_GT(p.share(x0, 0.36, x1, 0.40, grass, 30), 0.3);  // the grass below the horizon
            EXPECT_GT(p.brightness(x0, 0.30, x1, 0.40), 140.0);
        } else {
            EXPECT_LT(p.share(x0, 0.30, x1, 0.44, grass, 30), 0.01);
            EXPECT_LT(p.brightness(x0, 0.30, x1, 0.40), 90.0);
        }
    }
}

TEST_F(FirstLaunchInTheWindow, TheRecordedSessionReplaysHeadless)
{
    ASSERT_TRUE(played());
    std::string out;
    const int status = run_wildhaul({"--headless", "--script", (folder() / "session.scn").string()},
                                    folder() / "replay.out", out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find(" passed, 0 failed"), std::string::npos) << out;
    std::ifstream in(folder() / "session.scn");
    std::stringstream session;
    session << in.rdbuf();
    EXPECT_NE(session.str().find("expect scene == \"GAMEPLAY\""), std::string::npos) << session.str();
    EXPECT_NE(session.str().find("drive 1 0 4"), std::string::npos) << session.str();
}

// The farmer stands in the middle of the picture, whole and in the open, his turban and clothes
// showing; the walking stick and the pause button in their corners, the food gathered written
// up top left.
TEST_F(OnFootInTheWindow, TheWalkerIsInTheMiddleOfThePictureWithTheWalkingControls)
{
    ASSERT_TRUE(played());
    const Picture p = shot("on_foot.png");
    ASSERT_TRUE(p.loaded());
    constexpr Rgb turban = hex(0xD84B20);
    constexpr Rgb clothes = hex(0x989890);  // his light clothes on the side turned from the sun
    constexpr Rgb grass = hex(0x62943F);
    const double middle_turban = p.share(0.44, 0.36, 0.56, 0.50, turban, 48);
    const double middle_clothes = p.share(0.44, 0.40, 0.56, 0.66, clothes, 24);
    EXPECT_GT(middle_turban, 0.01) << "no turban in the middle";
    EXPECT_GT(middle_clothes, 0.04) << "no clothes in the middle";
    // Whole: the picture round him is the field, not him cut off by the edge or hidden by the truck.
    EXPECT_LT(p.share(0.0, 0.3, 0.3, 0.6, turban, 48), 0.001);
    EXPECT_LT(p.share(0.7, 0.3, 1.0, 0.6, turban, 48), 0.001);
    EXPECT_GT(p.share(0.35, 0.62, 0.65, 0.72, grass, 45), 0.3) << "what he stands on";
    EXPECT_GT(p.share(0.88, 0.09, 0.98, 0.23, button), 0.5);  // Pause, top right
    EXPECT_GT(p.share(0.03, 0.2, 0.2, 0.33, white), 0.05);   // the food gathered
    EXPECT_GT(p.share(0.03, 0.65, 0.2, 0.95, white), 0.05);  // the walking stick's ring
}

TEST(SecondWindow, OnTheSameDataFolderSaysSoInsteadOfPlaying)
{
    if (!have_display()) GTEST_SKIP() << "no display to open a window on";
    TempDir shots;
    TempDir folder;
    DataFolderLock first(folder.path());
    ASSERT_TRUE(first.held());
    std::string out;
    const fs::path png = shots.path() / "busy.png";
    const int status = run_wildhaul({"--data-dir", folder.path().string(), "--screenshot-at", "0.3", png.string()},
                                    shots.path() / "busy.out", out);
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find(folder.path().string()), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(folder.path() / "preferences.db"));
    const Picture p(png);
    ASSERT_TRUE(p.loaded());
    EXPECT_GT(p.share(0.3, 0.35, 0.7, 0.45, panel, 16), 0.3);  // the message's panel
    EXPECT_GT(p.share(0.2, 0.2, 0.8, 0.35, white), 0.05);      // "Wildhaul is already running"
}

}  // namespace
}  // namespace wh
