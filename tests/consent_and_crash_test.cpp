// The consent service's answers, the crash reporter's dependency check on its worker thread, and
// the crash file an uncaught exception leaves behind.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/consent_service.h"
#include "platform/crash_reporter.h"
#include "support/temp_dir.h"

namespace wh {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> files_in(const fs::path& dir)
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path());
    return out;
}

// ---- Consent ----------------------------------------------------------------------------------

TEST(ConsentService, EachAnswer)
{
    struct Case {
        const char* word;
        std::optional<std::string> update_error;
        std::optional<std::string> form_error;
        bool form_shown;
    };
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt, false},
        {"form", std::nullopt, std::nullopt, true},
        {"error", "Consent info update failed.", std::nullopt, false},
        {"form-error", std::nullopt, "Consent form failed.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ConsentService consent;
        auto answer = consent_answer_from_string(c.word);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(to_string(*answer), c.word);
        consent.set_answer(*answer);

        // As the game does it: the form step once the update has answered.
        std::vector<std::optional<std::string>> answers;
        consent.set_clock(0.0, 1);
        consent.update(ConsentRequest{.under_age = true}, [&](std::optional<std::string> error) {
            answers.push_back(error);
            consent.load_and_show_form_if_required([&](std::optional<std::string> e) { answers.push_back(e); });
        });
        consent.deliver(0.0, 1);
        EXPECT_TRUE(answers.empty()) << "answered in the frame that asked";
        consent.deliver(0.02, 2);
        ASSERT_EQ(answers.size(), 1u) << "the form step answered in the frame that asked for it";
        EXPECT_EQ(answers[0], c.update_error);
        EXPECT_FALSE(consent.form_shown());
        consent.deliver(0.04, 3);
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[1], c.form_error);
        EXPECT_EQ(consent.form_shown(), c.form_shown);
        EXPECT_EQ(consent.last_under_age(), true);
    }
}

TEST(ConsentService, AnswerIsTheOneSetWhenAsked)
{
    ConsentService consent;
    EXPECT_EQ(consent.last_under_age(), std::nullopt);
    std::vector<std::optional<std::string>> answers;
    consent.update({}, [&](auto error) { answers.push_back(error); });
    consent.set_answer(ConsentAnswer::error);
    consent.update({}, [&](auto error) { answers.push_back(error); });
    consent.deliver(0.1, 1);
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{std::nullopt, "Consent info update failed."}));
    EXPECT_EQ(consent.last_under_age(), false);
}

// ---- Crash reporter ---------------------------------------------------------------------------

TEST(CrashReporter, DependencyCheckAnswersOnAnotherThread)
{
    for (DependencyStatus result : {DependencyStatus::available, DependencyStatus::missing}) {
        SCOPED_TRACE(std::string(to_string(result)));
        std::optional<DependencyStatus> status;
        std::thread::id answered_on;
        int answers = 0;
        {
            CrashReporter reporter;
            reporter.set_dependency_result(result);
            reporter.check_dependencies([&](DependencyStatus s) {
                status = s;
                answered_on = std::this_thread::get_id();
                ++answers;
            });
        }  // the reporter waits for its check before it goes
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(status, result);
        EXPECT_NE(answered_on, std::this_thread::get_id());
    }
    EXPECT_EQ(to_string(DependencyStatus::missing), "missing");
}

TEST(CrashReporter, FatalReportingStartsOffWithEachReporter)
{
    {
        CrashReporter reporter;
        EXPECT_FALSE(reporter.fatal_reporting());
        reporter.set_fatal_reporting(true);
        EXPECT_TRUE(reporter.fatal_reporting());
        EXPECT_EQ(&reporter.default_app(), &reporter.default_app());
    }
    CrashReporter next;
    EXPECT_FALSE(next.fatal_reporting());
}

TEST(CrashReporter, WriteReportNamesTheTimeAndTheException)
{
    testing::TempDir dir;
    // 2024-03-05 06:07:08 UTC
    const auto when = std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{6} +
                      std::chrono::minutes{7} + std::chrono::seconds{8};

    struct Case {
        const char* name;
        std::exception_ptr error;
        const char* text;
        const char* file;
    };
    const Case cases[] = {
        {"std::exception", std::make_exception_ptr(std::runtime_error("axle snapped")), "axle snapped",
         "crash-20240305-060708.txt"},
        {"not a std::exception", std::make_exception_ptr(42), "unknown exception", "crash-20240305-060708-2.txt"},
        {"none", nullptr, "unknown exception", "crash-20240305-060708-3.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = CrashReporter::write_report(dir.path(), c.error, when);
        EXPECT_EQ(file, dir.path() / c.file);
        const std::string text = read_text(file);
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        EXPECT_NE(text.find("2024-03-05 06:07:08 UTC"), std::string::npos) << text;
    }
}

// The real thing: an exception nobody catches, in a forked child that shares the folder's name.
TEST(CrashReporterDeathTest, UncaughtExceptionLeavesAReportOnlyWhenFatalReportingIsOn)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        testing::TempDir dir;
        EXPECT_DEATH(
            {
                CrashReporter::install_terminate_handler(dir.path());
                CrashReporter reporter;
                reporter.set_fatal_reporting(on);
                std::thread([] { throw std::logic_error("gearbox jammed"); }).join();
            },
            "");
        const auto files = files_in(dir.path());
        if (!on) {
            EXPECT_TRUE(files.empty());
            continue;
        }
        ASSERT_EQ(files.size(), 1u);
        const std::string name = files[0].filename().string();
        EXPECT_TRUE(name.starts_with("crash-") && name.ends_with(".txt") && name.size() == 25) << name;
        EXPECT_NE(read_text(files[0]).find("gearbox jammed"), std::string::npos);
    }
}

}  // namespace
}  // namespace wh
