// The consent service's answers, the crash reporter's dependency check on its worker thread
// answered on the game thread, and the crash file an uncaught exception leaves behind.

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
#include "platform/engine.h"
#include "support/temp_dir.h"

namespace wh {
namespace {

namespace fs = std::filesystem;

// Drives the consent service and the crash reporter through the order of calls a game makes: ask
// on behalf of a component, let a frame pass, then see what came back. Callbacks append to local
// vectors or counters, so the tests can tell an answer that came too early, twice or not at all
// from a correct one. Some consent tests step a bare service by hand with a time and frame number,
// while the others let Engine::frame deliver. The last tests turn to the files a crash leaves,
// first by calling the writer directly and then by ending a forked child.
constexpr double dt = 1.0 / 60.0;

// Its one reference stays empty on purpose: using it inside an answer is how a test makes that
// answer fail.
class Asker : public Component {
    WH_COMPONENT(Asker)
public:
    Ref<SceneObject> missing;  // never filled in
    WH_FIELDS(missing)
};

// A component for the requests to be for, in an engine of its own.
struct Asking {
    // Order matters: the engine is built on this folder's path and the owner lives in the engine,
    // so destruction in reverse takes the engine down before the folder.
    testing::TempDir dir;
    Engine engine{{dir.path()}};
    Asker& owner = engine.create_object("app").add<Asker>();
};

// A file that cannot be opened reads as an empty string, so a missing report shows up as a failed
// text search, not as an exception.
std::string read_text(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Marked as possibly unused because its only caller is compiled out where death tests are
// unavailable. The order of the paths is unspecified.
[[maybe_unused]] std::vector<fs::path> files_in(const fs::path& dir)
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
    // A failed update doesn't end the sequence: in the "error" row the form step still answers,
    // without an error and without showing a form.
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt, false},
        {"form", std::nullopt, std::nullopt, true},
        {"error", "Consent info update failed.", std::nullopt, false},
        {"form-error", std::nullopt, "Consent form failed.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Asking asking;
        ConsentService consent;
        auto answer = consent_answer_from_string(c.word);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(to_string(*answer), c.word);
        consent.set_answer(*answer);

        // As the game does it: the form step once the update has answered.
        std::vector<std::optional<std::string>> answers;
        // The request is stamped with time 0.0 and frame 1, so delivering for that same frame must
        // answer nothing.
        consent.set_clock(0.0, 1);
        consent.update(asking.owner, ConsentRequest{.under_age = true}, [&](std::optional<std::string> error) {
            answers.push_back(error);
            consent.load_and_show_form_if_required(asking.owner,
                                                   [&](std::optional<std::string> e) { answers.push_back(e); });
        });
        consent.deliver(0.0, 1);
        EXPECT_TRUE(answers.empty()) << "answered in the frame that asked";
        // Frame 2 runs the update's callback, which asks for the form while delivery is under way.
        // That new request has to wait for frame 3, so exactly one answer is expected here.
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

// The outcome is fixed when the request is made, not when it is delivered: the first request still
// succeeds although the answer is changed to an error before either one runs.
TEST(ConsentService, AnswerIsTheOneSetWhenAsked)
{
    Asking asking;
    ConsentService consent;
    // Empty means nobody has asked yet, which differs from the false that a default request leaves
    // behind.
    EXPECT_EQ(consent.last_under_age(), std::nullopt);
    std::vector<std::optional<std::string>> answers;
    consent.update(asking.owner, {}, [&](auto error) { answers.push_back(error); });
    consent.set_answer(ConsentAnswer::error);
    consent.update(asking.owner, {}, [&](auto error) { answers.push_back(error); });
    consent.deliver(0.1, 1);
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{std::nullopt, "Consent info update failed."}));
    EXPECT_EQ(consent.last_under_age(), false);
}

TEST(ConsentService, AnswersRunForTheirOwnerThroughTheGuard)
{
    Asking asking;
    // The engine's own service is used here, so that its frame delivers the answers.
    ConsentService& consent = asking.engine.consent();
    Asker& gone = asking.engine.create_object("old app").add<Asker>();
    std::vector<std::string> heard;
    consent.update(asking.owner, {}, [&](auto) {
        // Using the empty reference stops this callback before the next line, and only this one:
        // the form answer queued later is still heard.
        asking.owner.missing->set_active(false);
        heard.push_back("past the missing reference");
    });
    consent.update(gone, {}, [&](auto) { heard.push_back("for a destroyed component"); });
    consent.load_and_show_form_if_required(asking.owner, [&](auto) { heard.push_back("form"); });
    // Destroyed after asking but before delivery. Its answer is dropped silently, so the single
    // error counted below belongs to the missing reference alone.
    gone.object().destroy();
    ASSERT_NO_THROW(asking.engine.frame(dt));
    EXPECT_EQ(heard, std::vector<std::string>{"form"});
    ASSERT_EQ(asking.engine.log().error_count(), 1u);
    EXPECT_EQ(asking.engine.log().lines().back().text, "Asker.missing is missing; Asker.consent update answer stopped");
}

// ---- Crash reporter ---------------------------------------------------------------------------

TEST(CrashReporter, DependencyCheckRunsOnAWorkerAndAnswersOnTheGameThreadAtTheNextFrame)
{
    for (DependencyStatus result : {DependencyStatus::available, DependencyStatus::missing}) {
        SCOPED_TRACE(std::string(to_string(result)));
        Asking asking;
        CrashReporter& reporter = asking.engine.crash_reporter();
        reporter.set_dependency_result(result);
        std::optional<DependencyStatus> status;
        std::thread::id answered_on;
        int answers = 0;
        reporter.check_dependencies(asking.owner, [&](DependencyStatus s) {
            status = s;
            answered_on = std::this_thread::get_id();
            ++answers;
        });
        // Without this wait, a count of zero could merely mean that the worker hadn't finished.
        // With it, the result is ready and still held back for the frame.
        reporter.wait_for_checks();
        EXPECT_EQ(answers, 0) << "answered on the worker, before any frame";
        asking.engine.frame(dt);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(status, result);
        EXPECT_EQ(answered_on, std::this_thread::get_id());
        // A second frame must not repeat an answer already given.
        asking.engine.frame(dt);
        EXPECT_EQ(answers, 1);
    }
    EXPECT_EQ(to_string(DependencyStatus::missing), "missing");
}

TEST(CrashReporter, ADependencyAnswerForADestroyedComponentIsDropped)
{
    Asking asking;
    int answers = 0;
    asking.engine.crash_reporter().check_dependencies(asking.owner, [&](DependencyStatus) { ++answers; });
    asking.owner.object().destroy();
    // The check has finished by the time the frame runs, so zero answers means dropped, not late.
    asking.engine.crash_reporter().wait_for_checks();
    asking.engine.frame(dt);
    EXPECT_EQ(answers, 0);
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
    // The first reporter is gone by now, having left its scope with the setting on; a new one must
    // not inherit it.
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
    // The rows depend on their order. All write to one folder with the same time, so the second
    // and third names collide with the first and gain "-2" and "-3".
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
#if !GTEST_HAS_DEATH_TEST
    GTEST_SKIP() << "no death tests here (the browser build's node has no fork)";
#else
    // The "fast" style forks without running the program again, so the child writes into the
    // folder the parent made and will inspect.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        testing::TempDir dir;
        // The throw happens in a separate thread because an exception leaving a thread's function
        // calls std::terminate, out of reach of any handler around this statement. The empty
        // pattern accepts any error output, so the files carry the real check.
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
        // Must stop the test on failure, since files[0] is read next.
        ASSERT_EQ(files.size(), 1u);
        const std::string name = files[0].filename().string();
        // Length 25 is "crash-" (6), a date and time like 20240305-060708 (15) and ".txt" (4),
        // which also rules out a numbered suffix.
        EXPECT_TRUE(name.starts_with("crash-") && name.ends_with(".txt") && name.size() == 25) << name;
        EXPECT_NE(read_text(files[0]).find("gearbox jammed"), std::string::npos);
    }
#endif
}

}  // namespace
}  // namespace wh
