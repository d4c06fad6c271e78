// The profile screen and the main menu on the real scenes: what a second launch finds, the
// sound setting, the level buttons each unlock counter opens, and quitting with the store kept.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/play_driver.h"
#include "platform/engine.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "shell/levels_controller.h"
#include "shell/main.h"
#include "shell/mainmenu.h"
#include "core/store_keys.h"
#include "support/temp_dir.h"

namespace wh {
namespace {

// One run of the game on a data folder that outlives it, launched into `scene` and one frame on.
class GameRun : public PlayDriver {
public:
    // The store opens with the base class, before this body runs, so before_launch can seed it
    // while no scene is loaded yet. The callback runs inside the constructor, which lets callers
    // capture their locals by reference.
    GameRun(const std::filesystem::path& data_dir, const char* scene,
            const std::function<void(PreferenceStore&)>& before_launch = {})
        : PlayDriver(data_dir)
    {
        // Seeding has to come before launch, because the scene's start code reads the stored
        // values. An empty callback, the default, leaves the folder as it was found.
        if (before_launch) before_launch(engine().prefs());
        launch(scene);
        frames(1);
    }
    // Frames until the scene is `name`, for at most `seconds`.
    bool run_until_scene(std::string_view name, double seconds)
    {
        // The scene name is asked for again on each check. A false result means the time ran out
        // first, which callers assert on.
        return run_until([&] { return engine().scene_name() == name; }, seconds);
    }
};

// ---- A second launch ----------------------------------------------------------------------------

TEST(SecondLaunch, ShowsTheChosenAvatarAndFlagAndPaysTheMenuCoinsAgain)
{
    // Declared ahead of both runs, so the folder is removed after they end and the second run
    // finds what the first one left.
    testing::TempDir dir;
    {
        // The inner block destroys the first run before the second opens the same folder, so the
        // two share state through the disk and not through memory.
        GameRun first(dir.path(), "profile");
        ASSERT_TRUE(first.click("MALEPANEL"));
        ASSERT_TRUE(first.click("ProfilePicChange", 5));
        ASSERT_TRUE(first.click("profilepic"));
        ASSERT_TRUE(first.click("flagPicChange", 6));
        first.engine().find_component<main>()->placeholder->text = "Rui";
        ASSERT_TRUE(first.click("Creats"));
        ASSERT_TRUE(first.run_until_scene("MainMenu", 5));
        EXPECT_EQ(first.engine().prefs().get_int(keys::money), 500);
    }

    GameRun second(dir.path(), "splash");
    ASSERT_TRUE(second.run_until_scene("profile", 12));
    main* choices = second.engine().find_component<main>();
    ASSERT_NE(choices, nullptr);
    // Nothing has been tapped in this run yet, so the avatar and the flag must come from the
    // store: arguments 5 and 6 of the first run's taps.
    EXPECT_EQ(choices->ProfilePic->picture, "avatar_female_5");
    EXPECT_EQ(choices->flagpic->picture, "flag_6");
    EXPECT_EQ(second.engine().prefs().get(keys::username), PrefValue(std::string("Rui")));
    ASSERT_TRUE(second.click("profilepic"));
    ASSERT_TRUE(second.click("flagPicChange", 6));
    ASSERT_TRUE(second.click("Creats"));
    // Creats asks for an interstitial: its 2-second panel holds the game before the loader runs.
    ASSERT_TRUE(second.run_until_scene("MainMenu", 8));
    // The first run left 500 in the store and reaching the menu again adds 500, which makes 1000.
    EXPECT_EQ(second.engine().prefs().get_int(keys::money), 1000);
    // The wait above stops as soon as the scene name matches, so one more frame passes before the
    // coin label is read.
    second.frames(1);
    EXPECT_EQ(second.engine().find_component<MAINMENU>()->ccount[0].text, "1000");
}

// ---- Sound --------------------------------------------------------------------------------------

struct SoundCase {
    const char* name;
    std::optional<int> stored;  // "gamesound" at launch; nullopt: absent
    bool plays;                 // after the menu's start
    const char* icon;
    std::optional<int> after_toggle;  // "gamesound" after one tap; nullopt: absent
    bool plays_after_toggle;
    const char* icon_after_toggle;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes, so it must stay in the same namespace as SoundCase.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class MenuSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(MenuSound, StartAppliesTheStoredSettingAndTheButtonToggles)
{
    const SoundCase& c = GetParam();
    testing::TempDir dir;
    GameRun menu(dir.path(), "MainMenu", [&](PreferenceStore& p) {
        // An absent case writes nothing at all, which keeps a missing key distinct from a stored
        // 0.
        if (c.stored) p.set_int(keys::gamesound, *c.stored);
    });
    MAINMENU* m = menu.engine().find_component<MAINMENU>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->SFXSOUNDMAIN->active_self(), c.plays);
    EXPECT_EQ(m->IMG->picture, c.icon);

    ASSERT_TRUE(menu.click("Seeting"));
    ASSERT_TRUE(menu.click("soundcontrol"));
    // An empty PrefValue stands for a missing key. Comparing through get checks both whether the
    // key is there and what it holds.
    const PrefValue expected = c.after_toggle ? PrefValue(*c.after_toggle) : PrefValue();
    EXPECT_EQ(menu.engine().prefs().get(keys::gamesound), expected);
    EXPECT_EQ(m->SFXSOUNDMAIN->active_self(), c.plays_after_toggle);
    EXPECT_EQ(m->IMG->picture, c.icon_after_toggle);
}

// A missing key behaves like 0: sound on, and one tap stores 1. From 1 the tap goes back to 0. The
// unknown value 2 plays as well, but the tap leaves both the value and the sound unchanged.
INSTANTIATE_TEST_SUITE_P(
    Stored, MenuSound,
    ::testing::Values(SoundCase{"absent", std::nullopt, true, "sound_on", 1, false, "sound_off"},
                      SoundCase{"on", 0, true, "sound_on", 1, false, "sound_off"},
                      SoundCase{"off", 1, false, "sound_off", 0, true, "sound_on"},
                      SoundCase{"unknown", 2, true, "sound_on", 2, true, "sound_on"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Level buttons ------------------------------------------------------------------------------

struct UnlockCase {
    const char* name;
    const char* key;
    std::optional<int> counter;  // nullopt: a fresh install
    // Equals the counter plus one, held between zero and the number of buttons; a fresh install
    // counts as 0 and so opens one.
    int open;                    // buttons expected open, from the first
};

void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class LevelButtons : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(LevelButtons, OpenFromTheFirstUpToTheCounterAndTheRestStayLocked)
{
    const UnlockCase& c = GetParam();
    // The string_view makes this a comparison of characters; two plain char pointers would be
    // compared by address.
    const bool feeding = std::string_view(c.key) == keys::UnlockLevelGamePLay1;
    testing::TempDir dir;
    GameRun menu(dir.path(), "MainMenu", [&](PreferenceStore& p) {
        if (c.counter) p.set_int(c.key, *c.counter);
    });
    LevelsController* levels = menu.engine().find_component<LevelsController>();
    ASSERT_NE(levels, nullptr);
    const RefList<SceneObject>& buttons = feeding ? levels->levelButtons1 : levels->levelButtons;
    const std::vector<std::string>& sprites = feeding ? levels->levelButtonSprite1 : levels->levelButtonSprite;
    const RefList<SceneObject>& other = feeding ? levels->levelButtons : levels->levelButtons1;
    // Pins the button count the table's numbers rely on, and stops the test here if the list is
    // empty, when the loop below would check nothing.
    ASSERT_EQ(buttons.size(), feeding ? 5u : 10u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        SceneObject& b = buttons[i];
        // The cast keeps the comparison signed. With open = 4, indices 0 to 3 are open and 4
        // onwards are locked; with open = 0 none is.
        const bool open = static_cast<int>(i) < c.open;
        EXPECT_EQ(b.get<Button>()->interactable, open);
        EXPECT_EQ(b.get<Image>()->picture, open ? sprites[i] : std::string("level_locked"));
        // The button's first child is shown just while the level is open, so every button needs at
        // least one child.
        EXPECT_EQ(b.children().front()->active_self(), open);
    }
    // The other mode's counter is absent: only its first level is open.
    for (std::size_t i = 0; i < other.size(); ++i) EXPECT_EQ(other[i].get<Button>()->interactable, i == 0) << i;
}

// Counter 3 opens 4 buttons and 9 opens all 10; 10 and INT_MAX stay at 10, so adding one to the
// counter must not overflow. Feeding has 5 buttons, so its counter 5 also stops at 5. Negative
// counters, down to INT_MIN, lock even the first level.
INSTANTIATE_TEST_SUITE_P(
    Counters, LevelButtons,
    ::testing::Values(UnlockCase{"transport_fresh", keys::UnlockLevelGamePLay, std::nullopt, 1},
                      UnlockCase{"transport_3", keys::UnlockLevelGamePLay, 3, 4},
                      UnlockCase{"transport_9", keys::UnlockLevelGamePLay, 9, 10},
                      UnlockCase{"transport_10", keys::UnlockLevelGamePLay, 10, 10},
                      UnlockCase{"transport_int_max", keys::UnlockLevelGamePLay, INT_MAX, 10},
                      UnlockCase{"transport_negative", keys::UnlockLevelGamePLay, -1, 0},
                      UnlockCase{"transport_int_min", keys::UnlockLevelGamePLay, INT_MIN, 0},
                      UnlockCase{"feeding_fresh", keys::UnlockLevelGamePLay1, std::nullopt, 1},
                      UnlockCase{"feeding_2", keys::UnlockLevelGamePLay1, 2, 3},
                      UnlockCase{"feeding_5", keys::UnlockLevelGamePLay1, 5, 5},
                      UnlockCase{"feeding_negative", keys::UnlockLevelGamePLay1, -3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Quitting -----------------------------------------------------------------------------------

struct Tap {
    const char* handler;
    // Left empty for a handler that takes no argument, written as {} in the table below.
    std::optional<int> argument;
};

struct QuitCase {
    const char* name;
    const char* scene;
    std::vector<Tap> before;  // what the player does first
    const char* ask;          // opens the confirmation
    const char* key;          // a value the screen wrote on the way
    int value;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class Quitting : public ::testing::TestWithParam<QuitCase> {};

TEST_P(Quitting, YesEndsTheRunAndTheStoreKeepsWhatWasWritten)
{
    const QuitCase& c = GetParam();
    testing::TempDir dir;
    // Kept outside the block because the path is needed after the run that supplies it is gone.
    std::filesystem::path store;
    {
        GameRun run(dir.path(), c.scene);
        store = run.engine().prefs().file();
        for (const Tap& t : c.before) ASSERT_TRUE(run.click(t.handler, t.argument)) << t.handler;
        ASSERT_TRUE(run.click(c.ask));
        // A frame passes before the check, so a quit carried out one frame after the tap would
        // show as well.
        run.frames(1);
        EXPECT_FALSE(run.engine().services().quit_requested()) << "the confirmation only asks";
        ASSERT_TRUE(run.click("YES"));
        EXPECT_TRUE(run.engine().services().quit_requested());
    }
    Log log;
    // A second store reads the file after the run has ended, so the value must have reached the
    // disk. The log is new too, so a line in it can come just from this reopening.
    PreferenceStore reopened(store, log);
    EXPECT_EQ(reopened.get(c.key), PrefValue(c.value));
    EXPECT_TRUE(log.lines().empty());
}

// The profile case expects the 2 its tap passed, and the controls case the 3. The coins case taps
// nothing beforehand: its 500 is written by the menu itself on a fresh store.
INSTANTIATE_TEST_SUITE_P(
    Screens, Quitting,
    ::testing::Values(QuitCase{"profile", "profile", {{"ProfilePicChange", 2}}, "EXIT", keys::profilepic, 2},
                      QuitCase{"main_menu_coins", "MainMenu", {}, "Exit", keys::money, 500},
                      QuitCase{"main_menu_controls",
                               "MainMenu",
                               {{"Seeting", {}}, {"ChangeControl", 3}, {"back", {}}},
                               "Exit",
                               keys::Controll,
                               3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wh
