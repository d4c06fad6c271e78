#pragma once
// The simulated crash reporter: a dependency check that completes on a worker thread, a switch
// for fatal reporting, and the crash file an uncaught exception leaves in the data folder.
//
// The engine owns one reporter. Fatal reporting is program-wide, as the terminate handler that
// reads it is; a new reporter starts with it off.
//
// The dependency check runs on a worker thread of its own; its answer reaches the game the one
// way work of another thread does, Engine::post_to_game_thread, so the game hears it on the game
// thread, at the start of a frame, for the component that asked.

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace wh {

class Component;

enum class DependencyStatus { available, missing };
std::string_view to_string(DependencyStatus status);  // "available", "missing"

// The reporter's application record; nothing in the game reads more than its name.
struct CrashApp {
    std::string name;
};

class CrashReporter {
public:
    using DependencyHandler = std::function<void(DependencyStatus)>;

    CrashReporter();
    // Waits for every dependency check still running.
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // The check's result (knob; default available). Read when a check is asked for.
    void set_dependency_result(DependencyStatus status) { result_ = status; }
    DependencyStatus dependency_result() const { return result_; }

    // Runs the check on a worker thread of its own, which posts the answer to the game thread
    // of `owner`'s engine and ends: `on_done` runs once, on the game thread, at the start of the
    // first frame after the worker has finished, for `owner` through the guard — never inside
    // this call, and not at all once `owner` is destroyed. It may do anything game code does.
    // That engine must outlive the check, as the engine's own reporter always makes it.
    // The call returns once the worker has posted (the simulated check is instant), so the
    // answer comes at the start of the very next frame and a scripted run repeats exactly.
    void check_dependencies(Component& owner, DependencyHandler on_done);
    // Waits until every check asked for so far has posted its answer (the destructor does too).
    void wait_for_checks();

    void set_fatal_reporting(bool on);
    bool fatal_reporting() const;

    // Created on first use.
    CrashApp& default_app();

    // Makes std::terminate (an uncaught exception, on any thread) write a crash report into
    // `data_dir` first when fatal reporting is on; then the previous handler runs, and the
    // program aborts. Call once, at start-up, before any other thread exists.
    static void install_terminate_handler(std::filesystem::path data_dir);

    // Writes "crash-YYYYMMDD-HHMMSS.txt" (UTC; "-2", "-3"... appended if taken) into `data_dir`
    // with the time and the exception's what() text — "unknown exception" for one that is not a
    // std::exception, or for none. Returns the file, or an empty path when it could not be
    // written. Never throws.
    static std::filesystem::path write_report(const std::filesystem::path& data_dir, std::exception_ptr error,
                                              std::chrono::system_clock::time_point when =
                                                  std::chrono::system_clock::now()) noexcept;

private:
    DependencyStatus result_ = DependencyStatus::available;
    std::vector<std::thread> workers_;
    std::optional<CrashApp> app_;
};

}  // namespace wh
