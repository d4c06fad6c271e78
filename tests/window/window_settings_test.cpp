// The window's remembered settings, read from files a player (or anyone) may have left in any
// state, and kept on the displays there are; and where the game finds its data.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/window/game_data.h"
#include "app/window/window_settings.h"
#include "support/temp_dir.h"

namespace wh::window {
namespace {

namespace fs = std::filesystem;

WindowSettings settings(glm::ivec2 size, std::optional<glm::ivec2> at = {}, bool maximised = false, bool full = false)
{
    return WindowSettings{size, at, maximised, full};
}

TEST(WindowSettings, ReadsWhatItWroteAndNothingItCannotTrust)
{
    const WindowSettings defaults = settings({1280, 720});
    for (const WindowSettings& kept : {settings({800, 600}, glm::ivec2(-40, 30), true, false),
                                       settings({160, 120}, std::nullopt, false, true)})
        EXPECT_EQ(WindowSettings::parse(kept.text(), defaults), kept);

    struct Case {
        const char* text;
        WindowSettings wanted;
    };
    const Case cases[] = {
        {"", defaults},
        {"width=1024\nheight=768\nx=10\ny=20\nfull_screen=1\n", settings({1024, 768}, glm::ivec2(10, 20), false, true)},
        {"  width = 1024 \r\n# height=999\n", settings({1024, 720})},
        // Out of range, not a number, half a place, a value that is not 0 or 1: the default.
        {"width=100\nheight=99999\n", defaults},
        {"width=12abc\nheight=-5\nx=7\nmaximised=2\nfull_screen=yes\n", defaults},
        {"x=99999999999\ny=5\n", defaults},
        // Lines that are not settings, and bytes that are not text.
        {"width\n=5\n[window]\nnonsense=1\n", defaults},
        {"\xff\xfe\x01width=900\nheight=\x01\n", defaults},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowSettings::parse(c.text, defaults), c.wanted) << c.text;
    EXPECT_EQ(WindowSettings::parse(std::string("width=900\0\nheight=500\n", 21), defaults), settings({1280, 500}));
    // A file far larger than any the window writes is not its file.
    EXPECT_EQ(WindowSettings::parse(std::string(1 << 20, '\n') + "width=900\n", defaults), defaults);
}

TEST(WindowSettings, NoFileCanPutTheWindowOutOfReachOrOutgrowItsDisplay)
{
    const std::vector<DisplayBounds> two{{{0, 0}, {1920, 1080}}, {{1920, 0}, {1280, 1024}}};
    struct Case {
        WindowSettings read;
        WindowSettings wanted;
    };
    const Case cases[] = {
        // On a display, as it was.
        {settings({800, 600}, glm::ivec2(100, 50)), settings({800, 600}, glm::ivec2(100, 50))},
        {settings({800, 600}, glm::ivec2(2000, 100)), settings({800, 600}, glm::ivec2(2000, 100))},
        // Larger than its display: no larger than it.
        {settings({4000, 3000}, glm::ivec2(1920, 0)), settings({1280, 1024}, glm::ivec2(1920, 0))},
        // Off every display (one unplugged since): centred on the primary.
        {settings({800, 600}, glm::ivec2(5000, 5000)), settings({800, 600})},
        {settings({800, 600}, glm::ivec2(-790, 10)), settings({800, 600})},
        // Its title bar above the top of the screen: brought down where a player can take it.
        {settings({800, 600}, glm::ivec2(100, -300)), settings({800, 600}, glm::ivec2(100, 0))},
        // No place: centred, at most the primary's size.
        {settings({16384, 16384}), settings({1920, 1080})},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read.fitted(two), c.wanted) << c.read.text();
    // With no display known (none reported), as read.
    EXPECT_EQ(settings({900, 700}, glm::ivec2(-5000, 0)).fitted({}), settings({900, 700}, glm::ivec2(-5000, 0)));
}

TEST(WindowSettings, KeepsItsFileWholeInTheDesktopsFolderForSettings)
{
    const testing::TempDir dir;
    const fs::path file = dir.path() / "config" / "wildhaul" / "window.conf";
    const WindowSettings defaults = settings({1280, 720});
    EXPECT_EQ(WindowSettings::load(file, defaults), defaults);  // none yet
    const WindowSettings left = settings({900, 500}, glm::ivec2(30, 40), false, true);
    ASSERT_EQ(left.save(file), "");  // its folder made as it goes
    EXPECT_EQ(WindowSettings::load(file, defaults), left);
    // Nothing beside it but the file itself: the stand-in it was written through is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
    // A folder in the file's place reads as no file, and cannot be written over.
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(WindowSettings::load(file, defaults), defaults);
    EXPECT_NE(left.save(file), "");

    const char* home = std::getenv("HOME");
    const std::string home_was = home != nullptr ? home : "";
    ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(WindowSettings::default_file(), dir.path() / "wildhaul" / "window.conf");
    ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(WindowSettings::default_file(), fs::path("/home/player/.config/wildhaul/window.conf"));
    ::unsetenv("XDG_CONFIG_HOME");
    if (home != nullptr) ::setenv("HOME", home_was.c_str(), 1);
    else ::unsetenv("HOME");
}

TEST(GameData, IsFoundFromWhereTheProgramIsInstalledOrBuilt)
{
    const testing::TempDir dir;
    const fs::path installed = dir.path() / "usr";
    fs::create_directories(installed / "bin");
    fs::create_directories(installed / "share" / "wildhaul");
    const fs::path build = dir.path() / "build";
    fs::create_directories(build / "share" / "wildhaul");
    EXPECT_EQ(game_data_folder(installed / "bin" / "wildhaul-window"), installed / "share" / "wildhaul");
    EXPECT_EQ(game_data_folder(build / "wildhaul-window"), build / "share" / "wildhaul");
    EXPECT_EQ(game_data_folder(dir.path() / "elsewhere" / "wildhaul-window"), fs::path());
    EXPECT_EQ(running_program().filename(), "wh_window_units");
}

}  // namespace
}  // namespace wh::window
