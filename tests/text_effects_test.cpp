// The text effects on texts of their own: what a typewriter shows and when, and the counting
// percentage.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/play_driver.h"
#include "platform/engine.h"
#include "platform/ui_text.h"
#include "shell/text_progress_animation.h"
#include "shell/typewriter_ui.h"

namespace wh {
namespace {

// What a text showed, each time it changed, with the game time from launch.
struct Shown {
    // Seconds of game time; play() snaps it to a whole sixtieth before returning.
    double at;
    std::string text;
    // Compares the times exactly, which works only because play() snaps them: frame 36 becomes
    // 36.0 / 60.0, the same double as the literal 0.6 in the cases.
    friend bool operator==(const Shown&, const Shown&) = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Shown;
// a failed comparison then prints times and texts instead of raw bytes.
void PrintTo(const Shown& s, std::ostream* out) { *out << s.at << " s: \"" << s.text << "\""; }

// Plays `seconds` after launching a scene that `build` makes, recording `watched`.
std::vector<Shown> play(PlayDriver& driver, const std::function<void(Engine&)>& build,
                        const std::function<const TextBase&()>& watched, double seconds)
{
    // The scene must be registered before the launch, and `watched` may be called only after it,
    // because the text it returns is made by `build`.
    driver.engine().scenes().add("texts", build);
    driver.launch("texts");
    // The text as launched counts as time 0, before any frame is stepped here.
    std::vector<Shown> seen{{0.0, watched().text}};
    // One frame per step, so a change is stamped with the frame it appears in.
    for (long frame = 0; frame < driver.frames_for(seconds); ++frame) {
        driver.frames(1);
        // Compared with the last entry only, so a text that returns to an earlier wording is
        // recorded again.
        if (watched().text != seen.back().text) seen.push_back({driver.engine().game_time(), watched().text});
    }
    // Round to the frame: the times are whole frames of game time.
    for (Shown& s : seen) s.at = static_cast<double>(static_cast<long>(s.at * 60.0 + 0.5)) / 60.0;
    return seen;
}

struct Typing {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string words;
    std::string cursor;
    // True shows the cursor from launch, during the wait; false keeps the text empty until the
    // first character.
    bool cursor_before_delay;
    std::vector<Shown> shown;  // with a 0.5 s wait before the first character, 0.1 s between
};

class Typewriter : public ::testing::TestWithParam<Typing> {};

TEST_P(Typewriter, TypesOneTextUnitAtATimeBehindItsCursor)
{
    const Typing& c = GetParam();
    PlayDriver driver;
    Text* text = nullptr;
    // The history runs for 2 s although the longest case settles at 0.8 s, so a late extra change
    // would be caught too.
    const auto seen = play(
        driver,
        [&](Engine& e) {
            SceneObject& o = e.create_object("title");
            text = &o.add<Text>();
            text->text = c.words;
            typewriterUI& typing = o.add<typewriterUI>();
            // Only the wait is set; the 0.1 s between characters in the expected times is the
            // component's default.
            typing.delayBeforeStart = 0.5f;
            typing.leadingChar = c.cursor;
            typing.leadingCharBeforeDelay = c.cursor_before_delay;
        },
        [&]() -> const TextBase& { return *text; }, 2.0);
    // The whole history must match. With a cursor there is one step more than there are
    // characters: "abc" is complete at 0.7 s and loses its "_" at 0.8 s.
    EXPECT_EQ(seen, c.shown);
}

// The smile (U+1F600) is two text units: after its first step the text ends in a lone half,
// kept as its own three bytes until the second step completes it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typewriter,
    ::testing::Values(
        Typing{"abc", "abc", "", false, {{0.0, ""}, {0.5, "a"}, {0.6, "ab"}, {0.7, "abc"}}},
        Typing{"abc_with_cursor",
               "abc",
               "_",
               true,
               {{0.0, "_"}, {0.5, "a_"}, {0.6, "ab_"}, {0.7, "abc_"}, {0.8, "abc"}}},
        Typing{"cursor_after_the_wait", "ab", "<|", false, {{0.0, ""}, {0.5, "a<|"}, {0.6, "ab<|"}, {0.7, "ab"}}},
        Typing{"empty_with_cursor", "", "_", true, {{0.0, "_"}, {0.5, ""}}},
        Typing{"outside_the_basic_plane",
               "a\xF0\x9F\x98\x80",
               "",
               false,
               {{0.0, ""}, {0.5, "a"}, {0.6, "a\xED\xA0\xBD"}, {0.7, "a\xF0\x9F\x98\x80"}}},
        Typing{"accents", "\xC3\xA9t\xC3\xA9", "", false,
               {{0.0, ""}, {0.5, "\xC3\xA9"}, {0.6, "\xC3\xA9t"}, {0.7, "\xC3\xA9t\xC3\xA9"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With both kinds of text on one object, the RichText's words win: "basic" is never typed, and
// both end as "rich".
TEST(TypewriterOnBothTexts, TypesBothWithTheAdvancedTextsWords)
{
    PlayDriver driver;
    Text* basic = nullptr;
    RichText* advanced = nullptr;
    driver.engine().scenes().add("texts", [&](Engine& e) {
        SceneObject& o = e.create_object("both");
        basic = &o.add<Text>();
        basic->text = "basic";
        advanced = &o.add<RichText>();
        advanced->text = "rich";
        o.add<typewriterUI>().timeBtwChars = 0.05f;
    });
    driver.launch("texts");
    // Both are blanked by the launch itself, before a frame is run.
    EXPECT_EQ(basic->text, "");
    EXPECT_EQ(advanced->text, "");
    driver.run(1.0);
    EXPECT_EQ(basic->text, "rich");
    EXPECT_EQ(advanced->text, "rich");
}

TEST(TypewriterWhenStopped, LeavesTheTextAsFarAsItWasTyped)
{
    PlayDriver driver;
    Text* text = nullptr;
    driver.engine().scenes().add("texts", [&](Engine& e) {
        SceneObject& o = e.create_object("title");
        text = &o.add<Text>();
        text->text = "abcdef";
        typewriterUI& typing = o.add<typewriterUI>();
        typing.leadingChar = "_";
    });
    driver.launch("texts");
    // At 0.1 s a letter, a, b and c are out by 0.2 s and d would come at 0.3 s, so this stops
    // halfway with the cursor still up.
    driver.run(0.25);
    ASSERT_EQ(text->text, "abc_");
    // Switching the object off ends the typing for good; switching it on neither resumes nor
    // restarts it, and the cursor stays. The second that follows would be enough to finish
    // "abcdef".
    text->object().set_active(false);
    text->object().set_active(true);
    driver.run(1.0);
    EXPECT_EQ(text->text, "abc_") << "it types once";
}

// ---- The counting percentage ------------------------------------------------------------------

class Percentage : public ::testing::Test {
protected:
    // A negative `duration` leaves the component's own default in place; zero is passed on as a
    // real value. The frame rate is fixed when the driver is built, hence a new driver for each
    // launch.
    void launch(float duration, int fps = PlayDriver::default_fps)
    {
        driver = std::make_unique<PlayDriver>(std::filesystem::path{}, fps);
        driver->engine().scenes().add("texts", [this, duration](Engine& e) {
            SceneObject& o = e.create_object("percent");
            text = &o.add<Text>();
            TextProgressAnimation& count = o.add<TextProgressAnimation>();
            count.progressText = text;
            if (duration >= 0) count.duration = duration;
        });
        driver->launch("texts");
    }

    std::unique_ptr<PlayDriver> driver;
    // Owned by the driver's scene and set while launch() runs, so it is usable only after that.
    Text* text = nullptr;
};

TEST_F(Percentage, CountsToAHundredOverItsDurationAndStaysThere)
{
    launch(-1);  // the default 4.5 s
    driver->run(2.25);
    EXPECT_EQ(text->text, "50%");
    driver->run(2.25);
    EXPECT_EQ(text->text, "100%");
    driver->run(3.0);
    EXPECT_EQ(text->text, "100%");
}

TEST_F(Percentage, HalfwayBetweenTwoWholeNumbersGoesToTheEvenOne)
{
    launch(4.0f, 8);  // an eighth of a second a frame: 3.125 per cent each
    // An eighth of a second over 4 s is exactly 1/32 in binary, so frames 4 and 12 land on true
    // ties, which a rate of 60 would not guarantee.
    const char* expected[] = {"3%", "6%", "9%", "12%", "16%", "19%", "22%", "25%", "28%", "31%", "34%", "38%"};
    for (const char* e : expected) {
        driver->frames(1);
        EXPECT_EQ(text->text, e);  // 12.5 gives 12, 37.5 gives 38
    }
}

TEST_F(Percentage, ANoughtDurationShowsAHundredFromTheFirstFrameWithTime)
{
    launch(0.0f);
    // A frame at speed 0 adds no game time, so elapsed time and duration are both zero here: the
    // case where a plain division would be 0 / 0.
    driver->engine().set_game_speed(0.0f);
    driver->frames(1);
    EXPECT_EQ(text->text, "0%") << "no time yet: nothing counted";
    driver->engine().set_game_speed(1.0f);
    driver->frames(1);
    EXPECT_EQ(text->text, "100%");
}

}  // namespace
}  // namespace wh
