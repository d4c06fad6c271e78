#pragma once
// The game's only persistent state: a small key -> value table on disk. Keys are exact and
// case-sensitive; values are 32-bit ints (what the game reads) or strings (what tools read).
//
// The file is the truth and memory serves the reads: the whole table is loaded when the store
// opens, every write lands in memory and is committed to the file before the call returns, so a
// crash or a kill loses nothing already set, and a read (the main menu reads the balance every
// frame) never touches the disk. One game holds the data folder at a time (DataFolderLock), so
// nothing else writes the table behind the game's back.
//
// No store work stalls a frame: a store another program keeps busy is waited out for a few
// milliseconds at most; a write it still refuses (busy, a full disk) is held in memory and
// retried with the next write, the next flush and at exit, and the game reads back what it
// wrote all the while. A write the game was told of is never dropped while the process lives:
// at exit the store keeps trying for up to 2 s, and then names in an error line every key it
// could not save (the headless runner counts that line, so the run exits 2).
//
// Checkpoints (copying the WAL into the main file) run on a thread of their own, never inside
// a write, once the WAL holds 1000 frames or 256 KiB, whichever comes first: a WAL never
// shrinks while the store is open, and on a nearly full disk a long one would take the room
// the next write needs. Once a write has found the disk full, the WAL is copied after every
// commit, so it starts over in the room it already has; at exit it is copied and cut to nothing
// before the held-back writes are tried again, so the room it took comes back to them.
//
// The store never throws and never takes the game down. Nothing is written to an existing file
// until it is recognised as a Wildhaul store; a file that is not one is kept aside exactly as it
// was found and the game starts on defaults; a file that can't be opened at all leaves the game
// on memory alone. A new store is made whole under "<name>.new" and renamed into place, so a
// kill while it is made never leaves a half-made store that the next start would keep aside.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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
    // counter when that name is taken; an existing file is never replaced), together with its
    // -wal, -shm and -journal companions; an error line names both paths and the store starts
    // empty. A keeping-aside that an earlier run did not finish is finished first.
    PreferenceStore(std::filesystem::path file, Log& log);
    // Saves what is still held back (save_before_exit(), unless a front end has called it),
    // then stops the checkpoint thread and closes the file.
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // 0, or the fallback, when the key is absent or holds a string.
    std::int32_t get_int(std::string_view key) const;
    std::int32_t get_int(std::string_view key, std::int32_t fallback) const;

    // Either replaces whatever the key held, whatever its type.
    void set_int(std::string_view key, std::int32_t value);
    void set_string(std::string_view key, std::string_view value);

    // get_int(key) + delta, saturating at the limits of a 32-bit int, stored as one write;
    // returns the new value. A key holding a string counts as 0.
    std::int32_t add_int(std::string_view key, std::int32_t delta);

    // For tools and tests; the game itself never reads strings.
    PrefValue get(std::string_view key) const;
    // Every key that holds a value, in order (a recorded session writes the store it started on).
    std::vector<std::string> keys() const;

    // Saves what is held back, then makes every write durable on disk right now (a full
    // checkpoint, synced).
    void flush();

    // The exit's save: tries what is held back for up to 2 s, and then logs one error line
    // naming (quoted) each key it could not save; those keys, in order (none: all saved). A
    // front end calls it before its closing words, so that the line comes before them and
    // counts; the store keeps working after it. Called again with no write since, it answers
    // the same at once, and logs nothing more.
    std::vector<std::string> save_before_exit();

    const std::filesystem::path& file() const { return file_; }
    // False when the store runs on memory alone (the file could not be used).
    bool saves_to_disk() const { return db_ != nullptr; }

private:
    using Value = std::variant<std::int32_t, std::string>;
    using Table = std::map<std::string, Value, std::less<>>;
    class Checkpointer;

    // Each answers false when the store can't use the file. `why` then holds SQLite's words for
    // it, or is empty when an error line has said it already.
    bool open_file(std::string& why);
    // Looks at the file without writing to it: true for a store of ours or a file that can
    // become one (`fresh`: absent, empty, a database with nothing in it); else `unreadable`
    // tells a file that is not a store from one that could not be looked at.
    bool recognise(std::string& why, bool& unreadable, bool& fresh);
    bool create_file(std::string& why);
    bool open_for_writing(bool fresh, std::string& why);
    int frames_between_checkpoints() const;
    bool load(std::string& why);
    void close();

    // False (with an error line) when a file could not be kept aside; the store then leaves
    // everything as it is and runs on memory.
    bool finish_interrupted_keep();
    // `problem` opens the error line: what is wrong with which file.
    bool keep_aside(const std::string& problem);
    bool move_companions_then_let_go(const std::filesystem::path& aside, const std::string& problem, bool has_store);

    void write(std::string_view key, Value value);
    std::vector<std::string> unsaved() const;
    bool save_held_back();
    void report_trouble(const std::string& what);

    std::filesystem::path file_;
    Log& log_;
    Table values_;
    // Writes the file has not taken yet, latest value per key.
    Table held_back_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::unique_ptr<Checkpointer> checkpointer_;
    // One error line per spell of trouble (a busy file, a full disk), not one per write.
    bool trouble_reported_ = false;
    // Why the last write the file refused was refused: SQLite's code and words.
    int last_error_ = 0;
    std::string last_error_text_;
    // save_before_exit() has run and no write came after it.
    bool exit_reported_ = false;
};

}  // namespace wh
