/*
 * Routes each line through append(), which stores it and then calls the sinks; write() goes there
 * directly on the game thread, while other threads queue theirs for take_posted().
 */
#include "platform/log.h"

#include <algorithm>

namespace wh {

void Log::write(LogLevel level, std::string text)
{
    if (std::this_thread::get_id() != game_thread_) {
        {
            std::lock_guard lock(posted_mutex_);
            posted_.push_back({level, std::move(text)});
        }
        // Set after the push: set earlier, the game thread could clear it on an empty queue and
        // leave this line waiting for another post.
        any_posted_.store(true, std::memory_order_release);
        return;
    }
    take_posted();  // keep the order in which lines were written
    append({level, std::move(text)});
}

void Log::take_posted()
{
    if (!any_posted_.exchange(false, std::memory_order_acquire)) return;
    std::vector<LogLine> posted;
    {
        std::lock_guard lock(posted_mutex_);
        // Swapped out so that the sinks run without the lock held.
        posted.swap(posted_);
    }
    for (auto& line : posted) append(std::move(line));
}

void Log::append(LogLine line)
{
    lines_.push_back(std::move(line));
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
