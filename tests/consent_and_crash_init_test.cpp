// The splash's consent controller and crash-report start-up on the simulated services: what each
// consent answer logs, and crash reporting switched on only when its dependencies are there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/play_driver.h"
#include "platform/engine.h"

namespace wh {
namespace {

// Errors get a prefix and other levels none, so one comparison of strings checks text, order and
// whether a line was an error.
std::vector<std::string> lines_of(const Log& log)
{
    std::vector<std::string> out;
    for (const LogLine& line : log.lines())
        out.push_back((line.level == LogLevel::error ? "error: " : "") + line.text);
    return out;
}

TEST(ConsentController, LogsEachAnswerAndAsksWithTheUnderAgeFlagOff)
{
    struct Case {
        ConsentAnswer answer;
        std::vector<std::string> logged;
        // Separate from the log, because "Consent form Required" is written in the `none` and
        // `form_error` cases too, where no form is shown.
        bool form_shown;
    };
    const Case cases[] = {
        {ConsentAnswer::none, {"Consent form Required"}, false},
        {ConsentAnswer::form, {"Consent form Required"}, true},
        {ConsentAnswer::error, {"error: Consent info update failed."}, false},
        {ConsentAnswer::form_error, {"Consent form Required", "error: Consent form failed."}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(to_string(c.answer)));
        PlayDriver driver;
        Engine& engine = driver.engine();
        engine.ad_network().set_init_seconds(std::nullopt);  // only the consent flow speaks
        engine.consent().set_answer(c.answer);
        driver.launch();
        EXPECT_TRUE(engine.log().lines().empty()) << "answered at the scene's start";
        // A second of frames gives the consent update and any form after it time to answer;
        // launch() alone must leave the log empty.
        driver.run(1.0);
        EXPECT_EQ(lines_of(engine.log()), c.logged);
        EXPECT_EQ(engine.consent().last_under_age(), false);
        EXPECT_EQ(engine.consent().form_shown(), c.form_shown);
    }
}

TEST(CrashReportStartUp, SwitchesFatalReportingOnOnlyWhenTheDependenciesAreAvailable)
{
    struct Case {
        DependencyStatus status;
        bool fatal;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {DependencyStatus::available, true, {}},
        {DependencyStatus::missing, false, {"error: Could not resolve all Firebase dependencies: missing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(to_string(c.status)));
        PlayDriver driver;
        Engine& engine = driver.engine();
        // Start-up of the adverts never completes here, which keeps its lines out of the log being
        // compared.
        engine.ad_network().set_init_seconds(std::nullopt);
        engine.consent().set_answer(ConsentAnswer::error);  // its one line is left out below
        engine.crash_reporter().set_dependency_result(c.status);
        driver.launch();
        // The dependency check answers on a later frame, so reporting is off right after launch()
        // even when the dependencies are available, and one frame settles it.
        EXPECT_FALSE(engine.crash_reporter().fatal_reporting()) << "switched before the check answered";
        driver.frames(1);
        EXPECT_EQ(engine.crash_reporter().fatal_reporting(), c.fatal);
        std::vector<std::string> logged = lines_of(engine.log());
        // Removes lines equal to this text and does nothing if there are none, so the comparison
        // does not depend on whether the consent answer has come after one frame. Other unexpected
        // lines still fail the test.
        std::erase(logged, "error: Consent info update failed.");
        EXPECT_EQ(logged, c.logged);
    }
}

}  // namespace
}  // namespace wh
