#pragma once
// The game's only persistent state: a small key -> value table on disk. Keys are exact and
// case-sensitive; values are 32-bit ints (what the game reads) or strings (what tools read).
//
// Every write is committed on the spot, so a crash or a kill loses nothing already set. The
// store never throws and never takes the game down: a damaged file is kept aside and the game
// starts on defaults; a file that can't be opened at all leaves the game on an in-memory table.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace wh {

class Log;

// A stored value as tools see it (the runner's `pref.KEY`, tests): absent, an int or a string.
using PrefValue = std::variant<std::monostate, std::int32_t, std::string>;

class PreferenceStore {
public:
    // Opens or creates the store file (parent directories created). A file that is not a
    // readable store is moved aside to "<name>.unreadable-YYYYMMDD-HHMMSS" (UTC, with a "-N"
    // counter if that name is taken), together with its -wal/-shm companions; an error line
    // names both paths and the store starts empty.
    PreferenceStore(std::filesystem::path file, Log& log);
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // 0, or the fallback, when the key is absent or holds a string.
    std::int32_t get_int(std::string_view key) const;
    std::int32_t get_int(std::string_view key, std::int32_t fallback) const;

    // Either replaces whatever the key held, whatever its type.
    void set_int(std::string_view key, std::int32_t value);
    void set_string(std::string_view key, std::string_view value);

    // For tools and tests; the game itself never reads strings.
    PrefValue get(std::string_view key) const;

    // Writes are already committed; this also makes them durable on disk right now.
    void flush();

    const std::filesystem::path& file() const { return file_; }

private:
    enum class OpenResult { ok, unreadable, unavailable };

    // `why` gets SQLite's words for whatever went wrong.
    OpenResult open(const std::string& name, std::string& why);
    void close();
    bool move_aside(const std::string& why);
    void write(std::string_view key, std::variant<std::int32_t, std::string_view> value);
    void report_read_failure(int rc) const;

    std::filesystem::path file_;
    Log& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    // Reads happen every frame; a failing disk would otherwise flood the log.
    mutable bool read_failure_reported_ = false;
};

}  // namespace wh
