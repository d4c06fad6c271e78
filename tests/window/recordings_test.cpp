// Sessions played in the real window and recorded with --record, each replayed headless: the
// replay must reach every digest the window wrote along the way, so it went where the session
// went. Three are played by synthetic input on the virtual display, the way a player's hands
// reach the window — xdotool holds the driving keys, moves, presses and drags the pointer — and
// the window's own input path (keys → the walker's or the truck's input → the recorder) is what
// gets written; the fourth goes through adverts that take a script's timing to meet, so a script
// plays it in the window instead, as testers make recordings.
//
// The player's taps land where the game lays the buttons out, read from a headless copy of the
// scene, so nothing here knows a coordinate. Timing is the player's: the waits leave seconds of
// slack either way, and whatever the session reached, its replay has to reach the same.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/play_driver.h"
#include "platform/ui_button.h"
#include "platform/ui_rect.h"
#include "support/spawned.h"
#include "support/temp_dir.h"


namespace wh {
namespace {

namespace fs = std::filesystem;

constexpr int window_width = 640;  // small, so the software renderer keeps up on a busy machine
constexpr int window_height = 360;

std::string read_file(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using testing::finish_program;
using testing::Ran;
using testing::start_program;

Ran run(std::vector<std::string> words, const fs::path& output)
{
    return finish_program(start_program(std::move(words), output), output);
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::size_t count_starting(const std::vector<std::string>& lines, const std::string& start)
{
    std::size_t n = 0;
    for (const std::string& l : lines) n += l.starts_with(start) ? 1 : 0;
    return n;
}

// A recording, and what its replay headless printed.
struct Replayed {
    std::vector<std::string> recording;
    Ran replay;
    // The line the replay printed for `print EXPR`.
    std::string printed(const std::string& expr) const
    {
        for (const std::string& l : lines_of(replay.out))
            if (l.starts_with(expr + " = ")) return l.substr(expr.size() + 3);
        return "(not printed)";
    }
};

// Replays `recording` headless, with `checks` after it, in the folder of the session. With
// WH_RECORDINGS set, the recording is kept there as the test's own name (scripts/test keeps
// them in build/recordings/).
Replayed replay(const fs::path& folder, const fs::path& recording, const std::string& scene,
                const std::vector<std::string>& checks = {})
{
    Replayed r;
    std::string text = read_file(recording);
    r.recording = lines_of(text);
    if (const char* keep = std::getenv("WH_RECORDINGS"); keep != nullptr) {
        fs::create_directories(keep);
        const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::copy_file(recording, fs::path(keep) / (std::string(name) + ".scn"), fs::copy_options::overwrite_existing);
    }
    for (const std::string& c : checks) text += c + "\n";
    const fs::path played = folder / "replayed.scn";
    std::ofstream(played) << text;
    std::vector<std::string> words{WH_WILDHAUL, "--headless", "--script", played.string()};
    if (!scene.empty()) words.insert(words.end(), {"--scene", scene});
    r.replay = run(words, folder / "replay.out");
    return r;
}

// Every digest the window wrote held in the replay, and nothing else failed.
::testing::AssertionResult replays_to_every_digest(const Replayed& r)
{
    const std::size_t digests = count_starting(r.recording, "expect digest == ");
    auto failure = [&r] {
        std::string recording;
        for (const std::string& l : r.recording) recording += l + "\n";
        return ::testing::AssertionFailure() << r.replay.out << "\n--- the recording:\n" << recording;
    };
    if (digests < 2) return failure() << "expected a digest after the input and one at the end";
    if (r.replay.status != 0 || r.replay.out.find(" passed, 0 failed") == std::string::npos) return failure();
    return ::testing::AssertionSuccess();
}

// Where the game puts a button in a window of the test's size: the centre of the rectangle of
// the first button in scene order bound to `handler` (or on the object `@NAME`), shown or not.
class Layout {
public:
    explicit Layout(const std::string& scene) { driver_.launch(scene); }
    std::optional<glm::vec2> centre(std::string_view handler, std::optional<int> argument = std::nullopt)
    {
        const bool by_name = handler.starts_with("@");
        for (Component* c : driver_.inspector().in_scene_order()) {
            auto* b = dynamic_cast<Button*>(c);
            if (b == nullptr) continue;
            if (!(by_name ? b->object().name() == handler.substr(1) : b->binds(handler, argument))) continue;
            if (const UiRect* rect = b->object().get<UiRect>())
                return rect->in_window({float(window_width), float(window_height)}).centre();
        }
        return std::nullopt;
    }

private:
    PlayDriver driver_;
};

// The game in a window on its own data folder, recording, with a player's hands on the virtual
// display's keyboard and pointer.
class PlayedWindow {
public:
    // `scene` empty: the game from its start. `stored`: what the store holds before the game opens.
    PlayedWindow(std::string scene, const std::vector<std::pair<std::string, int>>& stored)
        : scene_(std::move(scene)), layout_(scene_.empty() ? std::string("splash") : scene_)
    {
        {
            PlayDriver store(folder_.path() / "data");
            for (const auto& [key, value] : stored) store.engine().prefs().set_int(key, value);
        }
        std::vector<std::string> words{WH_WILDHAUL, "--data-dir", (folder_.path() / "data").string(), "--record",
                                       recording().string(), "--size",
                                       std::to_string(window_width) + "x" + std::to_string(window_height)};
        if (!scene_.empty()) words.insert(words.end(), {"--scene", scene_});
        pid_ = start_program(words, folder_.path() / "window.out");
        const Ran found = run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Wildhaul$"},
                              folder_.path() / "search.out");
        const auto ids = lines_of(found.out);
        if (found.status == 0 && !ids.empty()) window_ = ids.front();
        // The keys go to the window under the pointer, which keeps the keyboard's focus.
        xdotool({"mousemove", "--window", window_, std::to_string(window_width / 2), std::to_string(window_height / 2),
                 "windowfocus", "--sync", window_});
    }
    ~PlayedWindow()
    {
        if (pid_ > 0) quit();
    }
    bool opened() const { return pid_ > 0 && !window_.empty(); }

    void wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
    // A click on the button the game lays out for `handler`.
    void tap(std::string_view handler, std::optional<int> argument = std::nullopt)
    {
        const auto at = layout_.centre(handler, argument);
        ASSERT_TRUE(at) << "no button for " << handler;
        xdotool({"mousemove", "--window", window_, std::to_string(int(at->x)), std::to_string(int(at->y)), "click",
                 "1"});
    }
    // A key held for a while (xdotool's names: Up, Left, …).
    void hold(const std::string& key, double seconds)
    {
        xdotool({"keydown", key});
        wait(seconds);
        xdotool({"keyup", key});
    }
    // A finger put down at `from` (fractions of the window) and moved by `by` pixels in `steps`
    // steps, a frame's time or so apart, then lifted.
    void drag(glm::vec2 from, glm::vec2 by, int steps)
    {
        xdotool({"mousemove", "--window", window_, std::to_string(int(from.x * window_width)),
                 std::to_string(int(from.y * window_height)), "mousedown", "1"});
        for (int i = 0; i < steps; ++i) {
            wait(0.03);
            xdotool({"mousemove_relative", "--", std::to_string(int(by.x / steps)), std::to_string(int(by.y / steps))});
        }
        wait(0.1);
        xdotool({"mouseup", "1"});
    }
    // The player closes the window (SIGTERM reaches the game as the window's quit), which
    // writes the recording; the window's exit status.
    Ran quit()
    {
        kill(pid_, SIGTERM);
        const Ran ran = finish_program(pid_, folder_.path() / "window.out");
        pid_ = -1;
        return ran;
    }
    Replayed replayed(const std::vector<std::string>& checks = {}) const
    {
        return replay(folder_.path(), recording(), scene_, checks);
    }
    fs::path recording() const { return folder_.path() / "session.scn"; }

private:
    void xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        const Ran ran = run(args, folder_.path() / "xdotool.out");
        EXPECT_EQ(ran.status, 0) << ran.out;
    }

    testing::TempDir folder_;
    std::string scene_;
    Layout layout_;
    pid_t pid_ = -1;
    std::string window_;
};

class WindowRecordings : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
        if (run({"xdotool", "version"}, fs::temp_directory_path() / "wh_xdotool_version.out").status != 0)
            GTEST_SKIP() << "xdotool is missing (scripts/deps installs it)";
    }
};

TEST_F(WindowRecordings, ATransportDriveWithAnAnimalStopReplaysToEveryDigest)
{
    PlayedWindow window("GAMEPLAY", {{"CurrentLevelGameplay", 0}});
    ASSERT_TRUE(window.opened());
    window.wait(1.5);
    window.tap("SKIP");  // the opening runs fast to the instruction
    window.wait(2.5);
    window.tap("engine");
    // Up the road: the bear stands 200 m on, about 8.5 s away, and its stop holds the truck for
    // 10 s while the key stays down.
    window.hold("Up", 11);
    window.hold("Left", 0.5);
    window.wait(1);
    const Ran closed = window.quit();
    ASSERT_EQ(closed.status, 0) << closed.out;

    const Replayed r = window.replayed({"print GAMEPLAY.CUTSCENESTART[1].active", "print GAMEPLAY.cubes[0].active"});
    EXPECT_TRUE(replays_to_every_digest(r));
    EXPECT_EQ(count_starting(r.recording, "drive 1 0 "), 1u);
    EXPECT_EQ(count_starting(r.recording, "drive 0 -1 "), 1u);
    EXPECT_EQ(count_starting(r.recording, "walk "), 0u);
    // The truck reached the bear: its stop is on, or over and the bear gone.
    const bool stopped = r.printed("GAMEPLAY.CUTSCENESTART[1].active") == "true";
    const bool passed = r.printed("GAMEPLAY.cubes[0].active") == "false";
    EXPECT_TRUE(stopped || passed) << r.replay.out;
}

TEST_F(WindowRecordings, AFeedingLevelOnFootReplaysToEveryDigestAndFailsOneStepAltered)
{
    PlayedWindow window("AnimalFood", {{"CurrentLevelGameplay1", 4}, {"UnlockLevelGamePLay1", 4}});
    ASSERT_TRUE(window.opened());
    window.wait(1.5);
    window.tap("skip");
    window.wait(1.5);
    window.tap("ok");
    window.wait(0.5);
    window.tap("ENGINE");  // level 4 feeds on foot: the farmer steps out of the truck
    window.wait(0.5);
    // Straight ahead from the door is a piece of the mixed feed, three seconds away.
    window.hold("Up", 3.5);
    window.hold("Right", 0.4);
    window.hold("Down", 0.5);
    window.wait(0.5);
    const Ran closed = window.quit();
    ASSERT_EQ(closed.status, 0) << closed.out;

    const Replayed r = window.replayed({"print MultiTriggerSwap#2.currentIndex"});
    EXPECT_TRUE(replays_to_every_digest(r));
    EXPECT_EQ(count_starting(r.recording, "walk 1 0 "), 1u);
    EXPECT_EQ(count_starting(r.recording, "walk 0 1 "), 1u);
    EXPECT_EQ(count_starting(r.recording, "walk -1 0 "), 1u);
    EXPECT_EQ(count_starting(r.recording, "drive "), 0u) << "the truck stands while the farmer walks";
    EXPECT_NE(r.printed("MultiTriggerSwap#2.currentIndex"), "0") << r.replay.out;

    // The first walk one step (a frame) longer: the replay fails at the first digest after it,
    // and says which frame of the session that digest was taken at.
    std::vector<std::string> altered = r.recording;
    std::size_t walk = 0;
    while (walk < altered.size() && !altered[walk].starts_with("walk ")) ++walk;
    ASSERT_LT(walk, altered.size());
    const std::string input = altered[walk].substr(0, altered[walk].rfind(' '));  // "walk T S"
    altered.insert(altered.begin() + static_cast<long>(walk), input + " 0.016666666666666666");
    std::string first_digest_after;
    for (std::size_t i = walk + 1; i < altered.size() && first_digest_after.empty(); ++i)
        if (altered[i].starts_with("expect digest == ")) first_digest_after = altered[i];
    ASSERT_NE(first_digest_after.find("# frame "), std::string::npos) << first_digest_after;
    std::string text;
    for (const std::string& l : altered) text += l + "\n";
    const fs::path file = window.recording().parent_path() / "altered.scn";
    std::ofstream(file) << text;
    const Ran failed = run({WH_WILDHAUL, "--headless", "--script", file.string(), "--scene", "AnimalFood"},
                           window.recording().parent_path() / "altered.out");
    EXPECT_EQ(failed.status, 1) << failed.out;
    std::string first_fail;
    for (const std::string& l : lines_of(failed.out))
        if (l.starts_with("FAIL ")) {
            first_fail = l;
            break;
        }
    EXPECT_NE(first_fail.find(first_digest_after), std::string::npos) << failed.out;
}

TEST_F(WindowRecordings, AGarageDragAndPurchaseReplaysToEveryDigest)
{
    PlayedWindow window("MainMenu", {{"money", 1200}});
    ASSERT_TRUE(window.opened());
    window.wait(1.5);
    window.tap("PLAY");  // the garage, its camera circling the truck
    window.wait(1);
    window.drag({0.5f, 0.3f}, {-120.0f, 60.0f}, 12);  // the camera dragged round
    window.wait(0.8);
    window.tap("NextTexture");
    window.wait(0.5);
    window.tap("PurchaseTexture");
    window.wait(0.8);
    const Ran closed = window.quit();
    ASSERT_EQ(closed.status, 0) << closed.out;

    const Replayed r = window.replayed();
    EXPECT_TRUE(replays_to_every_digest(r));
    EXPECT_EQ(count_starting(r.recording, "drag "), 1u);
    EXPECT_EQ(count_starting(r.recording, "click PurchaseTexture"), 1u);
    // 1200, 500 more for the menu's start, 500 less for the skin.
    EXPECT_EQ(count_starting(r.recording, "expect pref.money == 1200"), 1u);
    EXPECT_EQ(count_starting(r.recording, "expect pref.TextureUnlocked_1 == 1"), 1u);
}

TEST_F(WindowRecordings, ARewardedAdvertReplaysToEveryDigest)
{
    // The splash, the profile and the menu pass with their own adverts on the way; the script
    // taps through them and watches the garage's rewarded advert to its reward.
    testing::TempDir folder;
    const fs::path recording = folder.path() / "session.scn";
    const Ran played = run({WH_WILDHAUL, "--script", WH_WINDOW_SCRIPTS "/rewarded_advert_recorded.scn", "--record",
                            recording.string(), "--size",
                            std::to_string(window_width) + "x" + std::to_string(window_height)},
                           folder.path() / "window.out");
    ASSERT_EQ(played.status, 0) << played.out;

    const Replayed r = replay(folder.path(), recording, "");
    EXPECT_TRUE(replays_to_every_digest(r));
    EXPECT_EQ(count_starting(r.recording, "click watchadd"), 1u);
    EXPECT_EQ(count_starting(r.recording, "ad reward"), 1u);
    EXPECT_EQ(count_starting(r.recording, "ad close"), 1u);
    EXPECT_EQ(count_starting(r.recording, "expect pref.money == 1000"), 1u);
}

}  // namespace
}  // namespace wh
