#pragma once
// The program's log: information and error lines. Nothing here reaches the player; the
// headless runner prints every line and treats an unexpected error line as a failure.

#include <functional>
#include <string>
#include <string_view>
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

    // Every line written so far, oldest first.
    const std::vector<LogLine>& lines() const { return lines_; }
    std::size_t count(std::string_view text) const;
    std::size_t error_count() const;

    // A sink sees each line as it is written (the runner prints them as they come).
    void add_sink(Sink sink) { sinks_.push_back(std::move(sink)); }

private:
    void write(LogLevel level, std::string text);

    std::vector<LogLine> lines_;
    std::vector<Sink> sinks_;
};

}  // namespace wh
