#pragma once
// The program's log: information and error lines. Nothing here reaches the player; the
// headless runner prints every line and treats an unexpected error line as a failure.
//
// The log belongs to the game thread. A line written from another thread (the crash reporter's
// dependency check completes on a worker) is held back and joins the log, in order, when the
// game thread next calls take_posted() — the engine does so at the start of every frame — so
// readers and sinks only ever run on the game thread.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace wh {

enum class LogLevel { info, error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    void info(std::string text) { write(LogLevel::info, std::move(text)); }
    void error(std::string text) { write(LogLevel::error, std::move(text)); }

    // Every line written so far, oldest first. Game thread only.
    const std::vector<LogLine>& lines() const { return lines_; }
    std::size_t count(std::string_view text) const;
    std::size_t error_count() const;

    // A sink sees each line as it joins the log (the runner prints them as they come).
    void add_sink(Sink sink) { sinks_.push_back(std::move(sink)); }

    // Moves lines written from other threads into the log. Game thread only.
    void take_posted();

private:
    void write(LogLevel level, std::string text);
    void append(LogLine line);

    std::thread::id game_thread_ = std::this_thread::get_id();
    std::vector<LogLine> lines_;
    std::vector<Sink> sinks_;
    std::mutex posted_mutex_;
    std::vector<LogLine> posted_;
    // Set after a line is posted: a frame with nothing posted takes no lock.
    std::atomic<bool> any_posted_{false};
};

}  // namespace wh
