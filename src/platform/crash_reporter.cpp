#include "platform/crash_reporter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <system_error>

#include "platform/engine.h"

namespace wh {

namespace {

// Read by the terminate handler, which may run on any thread.
std::atomic<bool> fatal_reporting_on{false};
// Written once by install_terminate_handler before other threads exist.
std::filesystem::path crash_dir;
std::terminate_handler previous_handler = nullptr;

[[noreturn]] void on_terminate()
{
    if (fatal_reporting_on.load()) CrashReporter::write_report(crash_dir, std::current_exception());
    if (previous_handler != nullptr) previous_handler();  // prints what was thrown
    std::abort();
}

std::string what_of(std::exception_ptr error)
{
    if (!error) return "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string utc(std::chrono::system_clock::time_point when, const char* format)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[64];
    return std::strftime(text, sizeof text, format, &parts) > 0 ? text : "";
}

}  // namespace

std::string_view to_string(DependencyStatus status)
{
    switch (status) {
    case DependencyStatus::available: return "available";
    case DependencyStatus::missing: return "missing";
    }
    return "missing";
}

CrashReporter::CrashReporter() { fatal_reporting_on.store(false); }

CrashReporter::~CrashReporter() { wait_for_checks(); }

void CrashReporter::wait_for_checks()
{
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
}

void CrashReporter::check_dependencies(Component& owner, DependencyHandler on_done)
{
    // Taken here, on the game thread: the worker touches nothing of the game's but the post.
    Engine& engine = owner.engine();
#ifdef __EMSCRIPTEN__
    // The page has one thread: the check is a step of this frame, and its answer comes at the
    // next frame all the same.
    engine.post_to_game_thread(owner.handle(), "dependency check answer", [status = result_, on_done = std::move(on_done)] {
        if (on_done) on_done(status);
    });
#else
    workers_.emplace_back([&engine, owner = owner.handle(), status = result_, on_done = std::move(on_done)]() mutable {
        engine.post_to_game_thread(owner, "dependency check answer", [status, on_done = std::move(on_done)] {
            if (on_done) on_done(status);
        });
    });
    // Without this wait the answer's frame would depend on how the threads happened to run.
    workers_.back().join();
    workers_.pop_back();
#endif
}

void CrashReporter::set_fatal_reporting(bool on) { fatal_reporting_on.store(on); }
bool CrashReporter::fatal_reporting() const { return fatal_reporting_on.load(); }

CrashApp& CrashReporter::default_app()
{
    if (!app_) app_.emplace(CrashApp{"wildhaul"});
    return *app_;
}

void CrashReporter::install_terminate_handler(std::filesystem::path data_dir)
{
    crash_dir = std::move(data_dir);
    std::terminate_handler previous = std::set_terminate(on_terminate);
    if (previous != on_terminate) previous_handler = previous;  // installing twice must not loop
}

std::filesystem::path CrashReporter::write_report(const std::filesystem::path& data_dir, std::exception_ptr error,
                                                  std::chrono::system_clock::time_point when) noexcept
{
    try {
        std::error_code ignored;
        std::filesystem::create_directories(data_dir, ignored);
        const std::string stem = "crash-" + utc(when, "%Y%m%d-%H%M%S");
        std::filesystem::path file = data_dir / (stem + ".txt");
        for (int n = 2; std::filesystem::exists(file, ignored); ++n)
            file = data_dir / (stem + "-" + std::to_string(n) + ".txt");

        std::ofstream out(file, std::ios::binary);
        out << "Wildhaul crash report\n"
            << "time: " << utc(when, "%Y-%m-%d %H:%M:%S UTC") << "\n"
            << "exception: " << what_of(error) << "\n";
        out.close();
        return out ? file : std::filesystem::path();
    } catch (...) {
        return {};
    }
}

}  // namespace wh
