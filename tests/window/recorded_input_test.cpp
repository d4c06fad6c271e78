// The recorder as the window feeds it, without a display: the driving keys held frame by frame
// go to whoever is on foot, else to the truck, and a finger drags unevenly. What it writes must
// replay headless through every digest it took, and a replay that strays must fail at the first
// digest after the change, the line naming its frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/play_driver.h"
#include "app/scenario_script.h"
#include "app/window/session_recorder.h"
#include "platform/preference_store.h"
#include "platform/ui_button.h"
#include "platform/vehicle_controller.h"
#include "platform/walker.h"
#include "support/played_script.h"

namespace wh::window {
namespace {

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

std::size_t count_starting(const std::vector<std::string>& lines, std::string_view start)
{
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); }));
}

// The first line from `from` on that starts with `start`.
std::vector<std::string>::const_iterator first_starting(const std::vector<std::string>& lines,
                                                        std::vector<std::string>::const_iterator from,
                                                        std::string_view start)
{
    return std::find_if(from, lines.end(), [&](const std::string& l) { return l.starts_with(start); });
}

testing::Played replay(const std::string& script, const std::string& scene)
{
    RunnerOptions options;
    options.scene = scene;
    return testing::play_script(scenario::parse(script, "recorded.scn"), options);
}

// A session in `scene`, its frames and taps made as the window makes them.
class WindowSession : public ::testing::Test {
protected:
    explicit WindowSession(std::string scene = "AnimalFood") : scene_(std::move(scene)), recorder_(driver_)
    {
        driver_.set_launch_observer([this] { recorder_.begin(); });
        driver_.set_frame_observers([this] { recorder_.before_frame(); }, {});
    }
    void launch(const std::vector<std::pair<std::string, int>>& stored)
    {
        for (const auto& [key, value] : stored) driver_.engine().prefs().set_int(key, value);
        driver_.launch(scene_);
        driver_.frames(1);
    }
    void tap(std::string_view handler)
    {
        Button* button = driver_.find_button(handler);
        ASSERT_NE(button, nullptr) << handler;
        recorder_.clicked(*button);
        button->click();
    }
    // The keys held for `frames` frames: before each, the active walker takes them and the truck
    // stands; with no one on foot the truck takes them.
    void hold(float throttle, float steering, int frames)
    {
        Engine& engine = driver_.engine();
        for (int i = 0; i < frames; ++i) {
            Walker* walker = engine.find_component<Walker>();
            if (walker != nullptr) {
                walker->throttle = throttle;
                walker->steering = steering;
            }
            for (Component* c : engine.components())
                if (auto* truck = dynamic_cast<VehicleController*>(c); truck != nullptr && truck->active()) {
                    truck->throttle = walker != nullptr ? 0.0f : throttle;
                    truck->steering = walker != nullptr ? 0.0f : steering;
                    break;
                }
            driver_.frames(1);
        }
    }
    // Feeding level `level` with its opening skipped, up to where `next` can be tapped.
    void opened(int level, std::string_view next)
    {
        launch({{"CurrentLevelGameplay1", level}});
        driver_.run(1);
        tap("skip");
        ASSERT_TRUE(driver_.run_until([&] { return driver_.find_button(next) != nullptr; }, 3)) << next;
        tap("ok");
        tap(next);
    }
    // Level 4, its farmer out of the truck and on foot.
    void on_foot() { opened(4, "ENGINE"); }
    std::string script() { return recorder_.script(); }

    std::string scene_;
    PlayDriver driver_;
    SessionRecorder recorder_;
};

TEST_F(WindowSession, KeysHeldOnFootAreWrittenAsWalksAndReplayThroughEveryDigest)
{
    on_foot();
    hold(1, 0, 200);  // onto the feed straight ahead
    hold(0, 1, 20);
    hold(1, 1, 30);
    hold(0, 0, 10);
    const std::string recording = script();
    const auto lines = lines_of(recording);
    EXPECT_EQ(count_starting(lines, "walk 1 0 3.3333333333333335"), 1u) << recording;
    EXPECT_EQ(count_starting(lines, "walk 0 1 0.3333333333333333"), 1u) << recording;
    EXPECT_EQ(count_starting(lines, "walk 1 1 0.5"), 1u) << recording;
    EXPECT_EQ(count_starting(lines, "drive "), 0u) << recording;
    // A digest before the next frame wherever the player acted: after skip, after ok and ENGINE
    // (tapped between the same two frames), after each walk; and one at the end.
    EXPECT_EQ(count_starting(lines, "expect digest == "), 6u) << recording;

    const testing::Played played = replay(recording, scene_);
    EXPECT_EQ(played.status, 0) << played.text() << "\n--- the recording:\n" << recording;
}

TEST_F(WindowSession, AReplayThatStraysFailsAtTheFirstDigestAfterNamingItsFrame)
{
    on_foot();
    hold(1, 0, 100);
    hold(0, -1, 10);
    hold(1, 0, 30);
    std::vector<std::string> lines = lines_of(script());
    const auto turn = first_starting(lines, lines.begin(), "walk 0 -1 ");
    ASSERT_NE(turn, lines.end());
    lines[static_cast<std::size_t>(turn - lines.cbegin())] = "walk 0 -1 0.18333333333333332";  // 11 frames, not 10
    const auto digest = first_starting(lines, turn, "expect digest");
    ASSERT_NE(digest, lines.end());
    EXPECT_TRUE(digest->ends_with("  # frame " + std::to_string(driver_.engine().frame_count() - 30)))
        << *digest;
    std::string altered;
    for (const std::string& l : lines) altered += l + "\n";

    const testing::Played played = replay(altered, scene_);
    EXPECT_EQ(played.status, 1) << played.text();
    const auto first_fail = first_starting(played.lines, played.lines.begin(), "FAIL ");
    ASSERT_NE(first_fail, played.lines.end()) << played.text();
    const auto at = static_cast<std::size_t>(digest - lines.cbegin()) + 1;
    EXPECT_TRUE(first_fail->starts_with("FAIL recorded.scn:" + std::to_string(at) + ": " + *digest + " (got \""))
        << *first_fail;
}

// Someone on foot reaching the truck hands the keys over mid-hold: the walk ends where the
// walker goes, and the rest of the hold is a drive.
TEST_F(WindowSession, KeysHeldAsTheWalkerGoesPassToTheTruck)
{
    opened(0, "@Start driving");
    hold(1, 0, 600);  // level 0's farmer walks straight to the truck, and climbs in
    const std::string recording = script();
    const auto lines = lines_of(recording);
    EXPECT_EQ(count_starting(lines, "walk 1 0 "), 1u) << recording;
    EXPECT_EQ(count_starting(lines, "drive 1 0 "), 1u) << recording;
    const testing::Played played = replay(recording, scene_);
    EXPECT_EQ(played.status, 0) << played.text() << "\n--- the recording:\n" << recording;
}

class GarageSession : public WindowSession {
protected:
    GarageSession() : WindowSession("MainMenu") {}
};

// What follows a finger (the garage's camera) eases after it: a finger that moves unevenly is
// written as it moved, so the replay's camera passes where the session's did.
TEST_F(GarageSession, AnUnevenDragIsWrittenAsItMovedAndReplaysThroughEveryDigest)
{
    launch({});
    tap("PLAY");
    driver_.frames(10);
    TouchInput& touch = driver_.engine().touch();
    const float path[][2] = {{0, 0}, {3, -1}, {3, -1}, {0, 0}, {8, 2}, {0.25f, 0}};
    for (std::size_t i = 0; i < std::size(path); ++i) {
        if (i == 0) touch.press();
        touch.move(path[i][0], path[i][1]);
        driver_.frames(1);
    }
    touch.release();
    driver_.frames(1);
    driver_.frames(5);
    const std::string recording = script();
    EXPECT_EQ(count_starting(lines_of(recording), "drag 0 0 1 3 -1 2 0 0 1 8 2 1 0.25 0 1"), 1u) << recording;
    const testing::Played played = replay(recording, scene_);
    EXPECT_EQ(played.status, 0) << played.text() << "\n--- the recording:\n" << recording;
}

// A store may hold keys no game of ours writes (another tool's, a damaged one's): empty, with a
// line break, an `=`, a blank, a quote or a byte outside UTF-8. The recording sets each up as
// it was, names in `expect pref.KEY` those an expression can name (here only the empty one),
// and replays to every digest.
TEST_F(GarageSession, AStoreOfOddKeysIsRecordedSoThatItReplays)
{
    PreferenceStore& prefs = driver_.engine().prefs();
    prefs.set_int("", 1);
    prefs.set_int("a\nb", 2);
    prefs.set_int("a=b", 3);
    prefs.set_string("\xff", "\xfe, not UTF-8");
    prefs.set_int("two words", 4);
    prefs.set_string("quote\"d", "q");
    launch({});
    tap("PLAY");
    driver_.frames(5);
    const std::string recording = script();
    const auto lines = lines_of(recording);
    for (const char* line : {"pref \"\" 1", "pref \"a\\nb\" 2", "pref a=b 3", "pref \"\\xff\" \"\\xfe, not UTF-8\"",
                             "pref \"two words\" 4", "pref \"quote\\\"d\" \"q\""})
        EXPECT_EQ(count_starting(lines, line), 1u) << line << "\n" << recording;
    EXPECT_EQ(count_starting(lines, "expect pref. == 1"), 1u) << recording;  // the empty key
    EXPECT_EQ(count_starting(lines, "# 5 stored key(s) no expression can name"), 1u) << recording;

    const testing::Played played = replay(recording, scene_);
    EXPECT_EQ(played.status, 0) << played.text() << "\n--- the recording:\n" << recording;
}

}  // namespace
}  // namespace wh::window
