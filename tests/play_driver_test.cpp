// The driver the tests and the scenario runner share: which button a click presses, how time
// runs out once the game has quit, and the data folder each driver plays on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/play_driver.h"
#include "platform/engine.h"
#include "platform/ui_button.h"
#include "support/temp_dir.h"
#include "support/browser_build.h"

namespace wh {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Hears which button was pressed: each button passes its own number.
class Tapped : public Component {
    WH_COMPONENT(Tapped)
public:
    std::vector<int> taps;
    void go(int button) { taps.push_back(button); }

    WH_HANDLERS(go)
};

// Two buttons bound to the same handler, where build order and scene order disagree: button 2
// is built on the second root before button 1 is built under the first root, so a search in
// build order finds 2 first, the hierarchy (what a script's click and `dump` go by) 1.
struct TwoButtons {
    Tapped* tapped = nullptr;
    SceneObject* first_root = nullptr;
    SceneObject* late_child = nullptr;
    Button* one = nullptr;
    Button* two = nullptr;
};

struct ClickCase {
    const char* name;
    const char* handler;
    std::optional<int> argument;
    void (*shape)(Engine&, TwoButtons&);  // as the scene stands at the click
    std::optional<int> pressed;           // nullopt: no button takes it
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class DriverClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(DriverClick, PressesTheFirstClickableButtonInSceneOrder)
{
    const ClickCase& c = GetParam();
    PlayDriver driver;
    TwoButtons scene;
    driver.engine().scenes().add("buttons", [&scene](Engine& e) {
        scene.tapped = &e.create_object("listener").add<Tapped>();
        scene.first_root = &e.create_object("first root");
        SceneObject& second_root = e.create_object("second root");
        scene.two = &second_root.add<Button>();
        scene.two->calls(*scene.tapped, "go", 2);
        scene.late_child = &e.create_object("late child", scene.first_root);
        scene.one = &scene.late_child->add<Button>();
        scene.one->calls(*scene.tapped, "go", 1);
    });
    driver.launch("buttons");
    ASSERT_EQ(driver.frames(1), 1);
    if (c.shape) c.shape(driver.engine(), scene);

    EXPECT_EQ(driver.click(c.handler, c.argument), c.pressed.has_value());
    if (c.pressed)
        EXPECT_THAT(scene.tapped->taps, ElementsAre(*c.pressed));
    else
        EXPECT_THAT(scene.tapped->taps, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, DriverClick,
    ::testing::Values(
        ClickCase{"hierarchy_before_build_order", "go", std::nullopt, nullptr, 1},
        ClickCase{"by_class_and_handler", "Tapped.go", std::nullopt, nullptr, 1},
        ClickCase{"argument_picks_the_button", "go", 2, nullptr, 2},
        ClickCase{"switched_off", "go", std::nullopt, [](Engine&, TwoButtons& s) { s.late_child->set_active(false); }, 2},
        ClickCase{"parent_switched_off", "go", std::nullopt,
                  [](Engine&, TwoButtons& s) { s.first_root->set_active(false); }, 2},
        ClickCase{"not_interactable", "go", std::nullopt, [](Engine&, TwoButtons& s) { s.one->interactable = false; }, 2},
        ClickCase{"none_clickable", "go", std::nullopt,
                  [](Engine&, TwoButtons& s) {
                      s.one->interactable = false;
                      s.two->interactable = false;
                  },
                  std::nullopt},
        ClickCase{"other_class", "Listener.go", std::nullopt, nullptr, std::nullopt},
        ClickCase{"argument_no_button_has", "go", 3, nullptr, std::nullopt},
        ClickCase{"after_a_quit", "go", std::nullopt, [](Engine& e, TwoButtons&) { e.services().quit(); },
                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Quits in the update of its third frame, as a quit button's handler would.
class QuitsOnTheThirdFrame : public Component {
    WH_COMPONENT(QuitsOnTheThirdFrame)
public:
    int updates = 0;
    WH_FIELDS(updates)

protected:
    void update() override
    {
        if (++updates == 3) engine().services().quit();
    }
};

TEST(DriverTime, FramesLaunchTheFirstSceneRoundToWholeFramesAndEndWithTheGame)
{
    PlayDriver driver({}, 30);
    EXPECT_EQ(driver.frames(0), 0);
    EXPECT_TRUE(driver.launched());
    EXPECT_EQ(driver.engine().scene_name(), "splash") << "the first frame launches the game's first scene";

    EXPECT_EQ(driver.run(0.5), 15);
    EXPECT_EQ(driver.run(0.05), 2) << "1.5 frames round to 2";
    EXPECT_NEAR(driver.engine().real_time(), 17.0 / 30, 1e-9);

    auto& quitter = driver.engine().create_object("quitter").add<QuitsOnTheThirdFrame>();
    EXPECT_EQ(driver.frames(10), 3) << "the frame that quits is the last";
    EXPECT_TRUE(driver.quit());
    EXPECT_EQ(driver.run(1.0), 0);
    EXPECT_FALSE(driver.run_until([] { return false; }, 1.0));
    EXPECT_EQ(quitter.updates, 3);
    EXPECT_EQ(driver.engine().frame_count(), 20u);
}

TEST(DriverTime, RunUntilChecksBeforeEachFrameAndGivesUpInTime)
{
    PlayDriver driver;
    driver.launch("splash");
    const auto frame = [&] { return driver.engine().frame_count(); };
    EXPECT_TRUE(driver.run_until([&] { return true; }, 1.0));
    EXPECT_EQ(frame(), 0u) << "a condition that holds plays no frame";
    EXPECT_TRUE(driver.run_until([&] { return frame() == 7; }, 1.0));
    EXPECT_EQ(frame(), 7u);
    EXPECT_FALSE(driver.run_until([] { return false; }, 0.5));
    EXPECT_EQ(frame(), 37u);
}

// ---- The data folder ----------------------------------------------------------------------------

TEST(DriverFolder, WithoutOneEachDriverPlaysOnAFreshFolderRemovedAfter)
{
    std::filesystem::path first_dir;
    std::filesystem::path second_dir;
    {
        PlayDriver first;
        PlayDriver second;  // a shared folder would be refused: one game per folder
        first_dir = first.data_dir();
        second_dir = second.data_dir();
        EXPECT_NE(first_dir, second_dir);
        first.engine().prefs().set_int("money", 5);
        EXPECT_TRUE(std::filesystem::exists(first.engine().prefs().file()));
        EXPECT_EQ(first.engine().prefs().file().parent_path(), first_dir);
        EXPECT_EQ(second.engine().prefs().get("money"), PrefValue()) << "nothing is shared";
    }
    EXPECT_FALSE(std::filesystem::exists(first_dir));
    EXPECT_FALSE(std::filesystem::exists(second_dir));
}

TEST(DriverFolder, AGivenFolderIsKeptForTheNextRunAndHeldWhileItPlays)
{
    WH_SKIP_IN_BROWSER_BUILD(wh::testing::no_flock);
    testing::TempDir dir;
    {
        PlayDriver first(dir.path());
        EXPECT_EQ(first.data_dir(), dir.path());
        first.engine().prefs().set_int("money", 5);
        EXPECT_THROW(PlayDriver(dir.path()), DataFolderInUse);
    }
    PlayDriver next(dir.path());
    EXPECT_EQ(next.engine().prefs().get_int("money"), 5);
}

}  // namespace
}  // namespace wh
