// The window's pieces that need no display: the rich text's size mark-up, and the session
// recorder, whose script must replay headless to the state the session reached.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/play_driver.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "app/window/rich_text.h"
#include "app/window/session_recorder.h"
#include "core/scene_names.h"
#include "platform/ui_button.h"
#include "platform/ui_text.h"
#include "platform/vehicle_controller.h"

namespace wh::window {
namespace {

TEST(RichText, SizeMarkUpGivesEachRunItsSize)
{
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Plain text comes back as one run at the default size, here 40. A percentage is taken from
    // the enclosing size, not from the default: in the nested case 50% inside 80 gives 40, whereas
    // 50% of the default would give 20. A closing tag returns to the size around it, so z is 80
    // again.
    const Case cases[] = {
        {"plain", {{"plain", 40}}},
        {"<size=100>30%</size>", {{"30%", 100}}},
        {"a<size=50%>b</size>c", {{"a", 40}, {"b", 20}, {"c", 40}}},
        {"<size=80>x<size=50%>y</size>z</size>", {{"x", 80}, {"y", 40}, {"z", 80}}},
        // What is not mark-up stays text the player can read.
        {"1 < 2", {{"1 < 2", 40}}},
        {"<size=big>x", {{"<size=big>x", 40}}},
        {"<b>x</b>", {{"<b>x</b>", 40}}},
        {"x</size>", {{"x</size>", 40}}},
        {"<size=0>x", {{"<size=0>x", 40}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_rich_text(c.text, 40.0f), c.runs) << c.text;
}

// Plays `script` headless and returns the runner's exit status, its output in `out`.
int replay(const std::string& script, std::string& out)
{
    // A script that does not parse gives -1 with the parse error in `out`, so a caller expecting 0
    // or 1 fails and can print the reason.
    const scenario::Script parsed = scenario::parse(script, "recorded.scn");
    if (parsed.error) {
        out = scenario::to_string(*parsed.error);
        return -1;
    }
    std::FILE* sink = std::tmpfile();
    RunnerOptions options;
    options.out = sink;
    const int status = run_scenario(parsed, options);
    // The runner leaves the file position at the end of what it wrote. Going back to the start is
    // also what allows a stream to switch from writing to reading.
    std::rewind(sink);
    // A line longer than the buffer arrives in several pieces, and appending joins them again.
    // `out` is not cleared first, so callers pass an empty string.
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, sink) != nullptr) out += buffer;
    std::fclose(sink);
    return status;
}

// A player's session through the recorder's eyes: taps, typing and driving between frames, as
// the window makes them.
class RecordedSession : public ::testing::Test {
protected:
    RecordedSession() : recorder(driver)
    {
        // Both observers capture this fixture. The recorder starts on the driver's launch and is
        // then called through the first of the two frame observers; the second is left empty.
        driver.set_launch_observer([this] { recorder.begin(); });
        driver.set_frame_observers([this] { recorder.before_frame(); }, {});
    }
    void tap(std::string_view handler, std::optional<int> argument = std::nullopt)
    {
        Button* button = driver.find_button(handler, argument);
        // An ASSERT leaves only this helper, not the test that called it, so a missing button is
        // reported and the test goes on to its next step.
        ASSERT_NE(button, nullptr) << handler;
        // The recorder is told before the click, while the button is still as the player saw it
        // and no handler has run.
        recorder.clicked(*button);
        button->click();
    }
    void until(std::string_view scene, double seconds)
    {
        ASSERT_TRUE(driver.run_until([&] { return driver.engine().scene_name() == scene; }, seconds)) << scene;
    }

    // Declared before the recorder, because members are built in order of declaration and the
    // recorder's constructor takes the driver.
    PlayDriver driver;
    SessionRecorder recorder;
};

TEST_F(RecordedSession, ReplaysHeadlessToTheStateItReached)
{
    // The replay is handed nothing but the script, so these settings can reach it only through the
    // script's text.
    driver.engine().ad_network().set_fill(AdFormat::interstitial, false);
    driver.engine().ad_network().set_fill(AdFormat::app_open, false);
    driver.engine().prefs().set_int("UnlockLevelGamePLay", 2);
    until(scenes::profile, 20);
    tap("MALEPANEL");
    tap("ProfilePicChange", 5);
    tap("profilepic");
    tap("flagPicChange", 2);
    TextBase* name = nullptr;
    for (Component* c : driver.inspector().in_scene_order())
        if (auto* t = dynamic_cast<TextBase*>(c); t != nullptr && t->object().name() == "Name") name = t;
    ASSERT_NE(name, nullptr);
    // The text is set directly on the component, so the recorder has to be told separately. The
    // quotes in the name test that the script escapes them.
    name->text = "Ida \"the driver\"";
    recorder.typed("Name", name->text);
    tap("Creats");
    until(scenes::MainMenu, 30);
    driver.frames(30);
    tap("PLAY");
    tap("next");
    tap("carrier");
    tap("SelectLevel", 1);
    until(scenes::GAMEPLAY, 10);
    driver.run(1);
    tap("SKIP");
    ASSERT_TRUE(driver.run_until([&] { return driver.find_button("engine") != nullptr; }, 5));
    tap("engine");
    // Held input, as the keys give it, changing along the way.
    VehicleController* truck = nullptr;
    for (Component* c : driver.engine().components())
        if (auto* v = dynamic_cast<VehicleController*>(c); v != nullptr && v->active()) truck = v;
    ASSERT_NE(truck, nullptr);
    // Three stretches of input: throttle 1 with no new steering for 150 frames, throttle 1 with
    // steering 0.3 for 20, then both at zero for 40. The middle one must appear in the script as
    // "drive 1 0.3 ", throttle first.
    truck->throttle = 1.0f;
    driver.frames(150);
    truck->steering = 0.3f;
    driver.frames(20);
    truck->throttle = 0.0f;
    truck->steering = 0.0f;
    driver.frames(40);

    const std::string script = recorder.script();
    EXPECT_NE(script.find("type @Name "), std::string::npos) << script;
    EXPECT_NE(script.find("drive 1 0.3 "), std::string::npos) << script;
    EXPECT_NE(script.find("expect pref.money =="), std::string::npos) << script;
    EXPECT_NE(script.find("expect pref.username == \"Ida \\\"the driver\\\"\""), std::string::npos) << script;
    std::string out;
    EXPECT_EQ(replay(script, out), 0) << out << "\n--- the recording:\n" << script;
    // The leading space matters: "10 failed" does not contain " 0 failed".
    EXPECT_NE(out.find(" 0 failed"), std::string::npos) << out;
}

TEST_F(RecordedSession, ARecordingOfADifferentSessionFailsItsExpectations)
{
    until(scenes::profile, 20);
    tap("ProfilePicChange", 3);
    tap("profilepic");
    std::string script = recorder.script();
    // Replayed with another choice, the stored avatar no longer matches what was reached.
    const std::string chosen = "click ProfilePicChange 3";
    // Without this check a missing line would make find return npos, and replace would throw
    // instead of failing with the script shown.
    ASSERT_NE(script.find(chosen), std::string::npos) << script;
    script.replace(script.find(chosen), chosen.size(), "click ProfilePicChange 1");
    std::string out;
    // Exactly 1, not merely non-zero: the edited script must still parse, since a parse error
    // would give -1.
    EXPECT_EQ(replay(script, out), 1) << out;
}

}  // namespace
}  // namespace wh::window
