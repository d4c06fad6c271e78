#include "platform/log.h"

#include <algorithm>

namespace wh {

void Log::write(LogLevel level, std::string text)
{
    lines_.push_back({level, std::move(text)});
    for (const auto& sink : sinks_) sink(lines_.back());
}

std::size_t Log::count(std::string_view text) const
{
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

std::size_t Log::error_count() const
{
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(), [](const LogLine& l) { return l.level == LogLevel::error; }));
}

}  // namespace wh
