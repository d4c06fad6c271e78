#include "platform/preference_store.h"

#include "platform/log.h"
#include "platform/text_escape.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace wh {

namespace {

namespace fs = std::filesystem;

// A busy file is waited out this long at most while the game plays; a write still refused is
// held back rather than stalling the frame any longer.
constexpr int busy_wait_ms = 5;
// At exit no frame is waiting: what is held back gets this long, in tries of at most
// exit_try_ms each, before the keys still unsaved are named as lost.
constexpr std::chrono::milliseconds exit_retry_for{2000};
constexpr int exit_try_ms = 100;
// The WAL is copied into the main file once it holds this many frames (SQLite's own figure for
// its automatic checkpoint) or this many bytes, whichever comes first. The store is a few pages,
// so a short WAL costs nothing but a checkpoint more often, while a long one could take the
// last of a nearly full disk: a WAL that grows never shrinks, and a disk it has filled takes
// no more writes.
constexpr int checkpoint_after_frames = 1000;
constexpr long long checkpoint_after_bytes = 256 << 10;
constexpr std::chrono::milliseconds checkpoint_pause{20};
// How long a write waits for the checkpoint thread to copy the last of a WAL it held writes for
// (a sync of a few frames: well under a millisecond on a quiet disk).
constexpr std::chrono::milliseconds tail_wait{2};
// Where a new store is built before it takes its name (see create_file()).
constexpr const char* making_suffix = ".new";

// The value column has no declared type on purpose: without affinity SQLite keeps each value
// exactly as bound, so the column's storage type tells an int from a string.
constexpr const char* schema_sql =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* upsert_sql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

#ifdef __EMSCRIPTEN__
// In the browser the file lives in memory and reaches IndexedDB whole, file by file, at the sync
// the page starts at the end of a frame that wrote (web/page/page.js). A WAL there would grow
// by every write until a checkpoint and go to IndexedDB whole at every sync; a rollback journal
// exists only inside a write, so a sync carries the store's few pages alone. One thread, one
// connection: nothing to checkpoint, and no checkpoint thread.
constexpr const char* journal_sql = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=NORMAL;";
constexpr bool checkpoint_thread = false;
// Tells the page that this frame wrote, so that it syncs at the frame's end.
EM_JS(void, page_store_committed, (), { if (Module.whStoreCommitted) Module.whStoreCommitted(); });
#else
// With WAL, NORMAL syncs only at checkpoints, yet a committed write still survives the process
// dying: only losing power can cost the last few writes, and flush() covers that. No
// journal_size_limit: trimming a WAL that a burst of writes grew would be a truncate inside a
// write; the WAL is removed when the store closes.
constexpr const char* journal_sql = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
constexpr bool checkpoint_thread = true;
void page_store_committed() {}
#endif

// The files SQLite keeps beside a store. They belong to it: keeping the store aside without them
// would lose what only they hold, or hand them to the fresh store that takes the name.
constexpr const char* companions[] = {"-journal", "-wal", "-shm"};

// Codes that mean the bytes on disk are not our store. Anything else (no permission, a full
// disk, another process holding a lock) says nothing about the file, so it is left alone.
bool means_unreadable(int rc)
{
    // A rollback journal waiting to be played back: no store of ours ever has one, and playing
    // it back would change the file before anyone has looked at it.
    if (rc == SQLITE_READONLY_ROLLBACK) return true;
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // reading the schema fails this way on someone else's (an unknown module)
        return true;
    default:
        return false;
    }
}

int bind_text(sqlite3_stmt* stmt, int index, std::string_view text)
{
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // Static is safe: every use resets and clears the bindings before the view can go stale.
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// One step of a kept statement, left ready for its next use; answers the step's code.
int run(sqlite3_stmt* stmt)
{
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

std::string text_column(sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

std::string utc_stamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

fs::path with_suffix(const fs::path& p, std::string_view suffix)
{
    fs::path out = p;
    out += suffix;
    return out;
}

std::string reason(int error) { return std::error_code(error, std::generic_category()).message(); }

// Whether something is at `p`. A name that can't be looked at counts as taken: it is never
// chosen as a target.
bool present(const fs::path& p)
{
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 || errno != ENOENT;
}

// The size of the file at `p`; -1 when there is none.
long long size_of(const fs::path& p)
{
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

bool same_file(const fs::path& a, const fs::path& b)
{
    struct stat sa {}, sb {};
    return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

#ifdef __EMSCRIPTEN__
// In the browser the data folder is the page's own (one tab holds it: DataFolderLock), it has no
// hard links, and its files reach IndexedDB only at the sync between two frames: a keep-aside,
// made within one frame, is kept whole or not at all. Plain renames to a free name do.
int move_no_replace(const fs::path& from, const fs::path& to)
{
    if (present(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}
// The store's second name comes last, as its move.
int link_kept_name(const fs::path&, const fs::path& aside) { return present(aside) ? EEXIST : 0; }
int let_go_of_store(const fs::path& store, const fs::path& aside) { return move_no_replace(store, aside); }
#else
// Moves `from` to `to`, never replacing whatever is at `to`; 0 or the errno.
int move_no_replace(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int error = errno;
    // A filesystem without no-replace renames: a hard link refuses a taken name just the same.
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP)
        error = ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    // `to` may be this very file already: an earlier run linked it and was stopped before it
    // let go of the old name.
    if (error == EEXIST && same_file(from, to)) error = 0;
    if (error != 0) return error;
    return ::unlink(from.c_str()) == 0 ? 0 : errno;
}
int link_kept_name(const fs::path& store, const fs::path& aside)
{
    return ::link(store.c_str(), aside.c_str()) == 0 ? 0 : errno;
}
int let_go_of_store(const fs::path& store, const fs::path&) { return ::unlink(store.c_str()) == 0 ? 0 : errno; }
#endif

// Closes a connection used only to look at a file.
struct LookConnection {
    sqlite3* db = nullptr;
    ~LookConnection() { sqlite3_close(db); }
};

// Closes a statement used once.
struct OneStatement {
    sqlite3_stmt* stmt = nullptr;
    ~OneStatement() { sqlite3_finalize(stmt); }
};

}  // namespace

// ---- Checkpoints ------------------------------------------------------------------------------

// Copies the WAL into the main file on a thread and a connection of its own, so no write pays
// for the copying or its syncs. The game's connection has SQLite's automatic checkpoint switched
// off (its WAL hook is this class's), and tells this thread once the WAL holds a batch of frames.
// The WAL starts over from the beginning, in the room the file already has, with the first write
// after a checkpoint that copied all of it. A PASSIVE checkpoint waits for nobody, so writes
// that keep coming while it syncs would leave it a tail every time, and a burst of them would
// grow the WAL without end (400 MB over 100,000 back-to-back writes). The tail is therefore
// copied with the game's writes held for it (writes()): a sync of the few frames written since
// the first copy, which the next write waits out, and the WAL starts over.
class PreferenceStore::Checkpointer {
public:
    Checkpointer(std::string file, int frames_between)
        : file_(std::move(file)), frames_between_(frames_between), thread_([this] { run(); })
    {
    }
    ~Checkpointer()
    {
        {
            std::lock_guard lock(state_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // The game connection's WAL hook: runs on the game thread inside a commit, so it only
    // flags the work.
    static int on_commit(void* self, sqlite3*, const char*, int frames)
    {
        static_cast<Checkpointer*>(self)->committed(frames);
        return SQLITE_OK;
    }

    // Held while a checkpoint runs; the game's own checkpoints (flush, exit) take it too, so
    // they never meet and answer each other busy.
    std::mutex& work() { return work_; }

    // Held by the game thread for each of its writes, and by this thread while it copies a
    // WAL's tail: a write waits for that copy (see take_turn()).
    std::timed_mutex& writes() { return writes_; }
    // The thread is waiting for writes() (a write is under way): the next write lets it go first.
    bool tail_wanted() const { return tail_wanted_.load(); }

    // The disk is full: from now on the WAL is copied after every commit, so that it starts
    // over in the room it has rather than ask the disk for more; and at once, so that the
    // write held back can go with the next one. Game thread.
    void out_of_room()
    {
        frames_between_ = 1;
        request();
    }

private:
    // Every commit asks while the WAL stays long; the flag is raised once, so that only the
    // first of a burst pays for waking the thread. Game thread, like frames_between_.
    void committed(int frames)
    {
        if (frames >= frames_between_) request();
    }

    void request()
    {
        if (requested_.exchange(true)) return;
        // Taken and let go between the flag and the wake: the thread is then either still to
        // look at the flag or already waiting for the wake, never in between.
        { std::lock_guard lock(state_); }
        wake_.notify_one();
    }

    void run()
    {
        sqlite3* db = nullptr;
        std::unique_lock lock(state_);
        for (;;) {
            wake_.wait(lock, [this] { return requested_.load() || stopping_; });
            if (stopping_) break;
            lock.unlock();
            bool all_copied = false;
            {
                std::lock_guard busy(work_);
                if (db == nullptr) db = open();
                if (db != nullptr) all_copied = checkpoint(db);
            }
            lock.lock();
            // What is left is another program's to let go of (a reader on an older snapshot)
            // or a failure: a pause keeps the disk from being synced back to back meanwhile.
            // Nothing to report: a checkpoint that gets less done leaves more for the next
            // one, and closing the store at exit checkpoints what is left.
            if (!all_copied) wake_.wait_for(lock, checkpoint_pause, [this] { return stopping_; });
        }
        lock.unlock();
        sqlite3_close(db);
    }

    // True when the whole WAL is in the main file, so that the next write starts it over.
    bool checkpoint(sqlite3* db)
    {
        requested_ = false;
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
            return false;
        // A checkpoint copies the WAL as it was when it began, and reports on that alone: only a
        // second one with the writes held sees what came in meanwhile, and copies it. Without
        // anything new it returns at once, having synced nothing.
        tail_wanted_ = true;
        std::lock_guard held(writes_);
        tail_wanted_ = false;
        int frames = -1;
        int copied = -1;
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied) != SQLITE_OK ||
            frames < 0 || copied < frames)
            return false;
        // The writes that asked meanwhile asked for frames now copied.
        requested_ = false;
        return true;
    }

    sqlite3* open() const
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return nullptr;
        }
        // The first read opens the WAL, which a checkpoint needs open.
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA schema_version", nullptr, nullptr, nullptr);
        return db;
    }

    const std::string file_;
    int frames_between_;
    std::mutex state_;
    std::condition_variable wake_;
    std::atomic<bool> requested_{false};
    bool stopping_ = false;
    std::mutex work_;
    std::timed_mutex writes_;
    std::atomic<bool> tail_wanted_{false};
    std::thread thread_;  // last, so it starts once everything it uses is there
};

// ---- Opening ----------------------------------------------------------------------------------

PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log)
{
    if (file_.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file_.parent_path(), ec);
        // A failure here shows up as a failure to open, which is reported below.
    }

    std::string why;
    if (open_file(why)) {
        if (!checkpoint_thread) return;
        checkpointer_ = std::make_unique<Checkpointer>(file_.string(), frames_between_checkpoints());
        // This replaces SQLite's automatic checkpoint, which would run inside a write.
        sqlite3_wal_hook(db_, &Checkpointer::on_commit, checkpointer_.get());
        return;
    }
    close();
    values_.clear();
    if (!why.empty())
        log_.error("preferences: cannot use " + file_.string() + " (" + why +
                   "); running on defaults, nothing will be saved this session");
}

PreferenceStore::~PreferenceStore()
{
    // A front end that called save_before_exit() itself has heard the outcome already.
    if (!exit_reported_) save_before_exit();
    // Closing the last connection checkpoints the WAL into the main file and removes it.
    close();
}

int PreferenceStore::frames_between_checkpoints() const
{
    OneStatement page_size;
    long long bytes = 4096;
    if (sqlite3_prepare_v2(db_, "PRAGMA page_size", -1, &page_size.stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(page_size.stmt) == SQLITE_ROW)
        bytes = sqlite3_column_int64(page_size.stmt, 0);
    constexpr long long frame_header = 24;
    return static_cast<int>(std::clamp<long long>(checkpoint_after_bytes / (bytes + frame_header), 1,
                                                  checkpoint_after_frames));
}

bool PreferenceStore::open_file(std::string& why)
{
    if (!finish_interrupted_keep()) return false;

    // A WAL or journal with no store beside it: SQLite would delete it, or play it into the
    // fresh store that takes the name. Either way what it holds would be gone.
    const bool no_store = size_of(file_) <= 0;
    for (const char* log_file : {"-wal", "-journal"}) {
        if (!no_store || size_of(with_suffix(file_, log_file)) <= 0) continue;
        return keep_aside(with_suffix(file_, log_file).string() + " was left without its store") &&
               open_for_writing(true, why) && load(why);
    }

    bool unreadable = false;
    bool fresh = false;
    if (recognise(why, unreadable, fresh)) return open_for_writing(fresh, why) && load(why);
    if (!unreadable) return false;
    const std::string problem = file_.string() + " is not a readable store (" + why + ")";
    why.clear();
    return keep_aside(problem) && open_for_writing(true, why) && load(why);
}

bool PreferenceStore::recognise(std::string& why, bool& unreadable, bool& fresh)
{
    unreadable = false;
    fresh = size_of(file_) <= 0;
    if (fresh) return true;  // nothing there yet: it becomes a store

    // Read-only: whatever this turns out to be, looking at it must not change it (no journal
    // mode switched, no table created, no journal played back).
    LookConnection look;
    int rc = sqlite3_open_v2(file_.c_str(), &look.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        why = look.db ? sqlite3_errmsg(look.db) : sqlite3_errstr(rc);
        return false;
    }
    sqlite3_extended_result_codes(look.db, 1);
    sqlite3_busy_timeout(look.db, busy_wait_ms);
    sqlite3_db_config(look.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    auto fail = [&](int code) {
        why = sqlite3_errmsg(look.db);
        unreadable = means_unreadable(code);
        return false;
    };

    // Opening never reads the file; this is the first look at its bytes. A valid header can
    // still sit on scribbled pages, hence a check, not a peek.
    {
        OneStatement check;
        rc = sqlite3_prepare_v2(look.db, "PRAGMA quick_check", -1, &check.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(check.stmt);
        if (rc != SQLITE_ROW) return fail(rc);
        std::string verdict = text_column(check.stmt, 0);
        if (verdict != "ok") {
            // The report spans lines; the log wants one.
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');
            why = "integrity check failed: " + verdict;
            unreadable = true;
            return false;
        }
    }

    // A readable database is ours when its prefs table has our shape. One with nothing in it
    // at all is as good as new; one with tables and none of them ours belongs to someone else.
    {
        OneStatement schema;
        rc = sqlite3_prepare_v2(look.db,
                                "SELECT (SELECT count(*) FROM sqlite_schema), "
                                "(SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE)",
                                -1, &schema.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(schema.stmt);
        if (rc != SQLITE_ROW) return fail(rc);
        if (sqlite3_column_int(schema.stmt, 0) == 0) {
            fresh = true;
            return true;
        }
        if (text_column(schema.stmt, 1) != "table") {
            why = "a database without a prefs table";
            unreadable = true;
            return false;
        }
    }
    {
        OneStatement columns;
        rc = sqlite3_prepare_v2(look.db, "SELECT name, upper(type), pk FROM pragma_table_info('prefs') ORDER BY cid",
                                -1, &columns.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        std::string shape;
        while ((rc = sqlite3_step(columns.stmt)) == SQLITE_ROW)
            shape += text_column(columns.stmt, 0) + " " + text_column(columns.stmt, 1) + " " +
                     std::to_string(sqlite3_column_int(columns.stmt, 2)) + ";";
        if (rc != SQLITE_DONE) return fail(rc);
        if (shape != "key TEXT 1;value  0;") {
            why = "its prefs table has another shape";
            unreadable = true;
            return false;
        }
    }
    return true;
}

// A new store is made whole under a name of its own and then renamed into place. Made at its
// own name, a kill in the middle would leave a half-made file with a journal waiting to be
// played back, which the next start could not tell from someone else's database stopped the
// same way, and would keep aside. Now the name holds nothing or a whole store.
bool PreferenceStore::create_file(std::string& why)
{
    const fs::path making = with_suffix(file_, making_suffix);
    auto remove_making = [&] {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink(with_suffix(making, suffix).c_str());
    };
    // What a start stopped while it made one left there; no write of the game's ever went in.
    remove_making();

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(making.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::string setup = std::string("PRAGMA journal_mode=WAL;") + schema_sql;
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // Closing copies the WAL into the file, syncs it and removes the WAL; a WAL still there
    // holds part of the store, which the rename would leave behind.
    sqlite3_close(db);
    if (rc == SQLITE_OK && present(with_suffix(making, "-wal"))) {
        rc = SQLITE_IOERR;
        why = "could not finish making it (is the disk full?)";
    }
    if (rc != SQLITE_OK) {
        remove_making();
        return false;
    }

    // Whatever sits beside an empty file at the name belongs to no store: its -shm, and a WAL
    // or journal with nothing in it (one holding something was kept aside by open_file()).
    ::unlink(with_suffix(file_, "-shm").c_str());
    for (const char* log_file : {"-wal", "-journal"})
        if (size_of(with_suffix(file_, log_file)) == 0) ::unlink(with_suffix(file_, log_file).c_str());
    if (::rename(making.c_str(), file_.c_str()) != 0) {
        why = reason(errno);
        remove_making();
        return false;
    }
    // The rename itself lasting through a power cut; a kill needs nothing more.
    const fs::path dir = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    if (const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

bool PreferenceStore::open_for_writing(bool fresh, std::string& why)
{
    if (fresh && size_of(file_) <= 0 && !create_file(why)) return false;
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return false;
    }
    // SQLite quietly opens a file it may not write read-only; every write would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        return false;
    }
    sqlite3_busy_timeout(db_, busy_wait_ms);

    const std::string setup = std::string(journal_sql) + (fresh ? schema_sql : "");
    rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return false;
    }
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"}, {&upsert_, upsert_sql}, {&commit_, "COMMIT"}, {&rollback_, "ROLLBACK"}};
    for (const auto& [stmt, sql] : statements) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool PreferenceStore::load(std::string& why)
{
    OneStatement all;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &all.stmt, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(all.stmt);
        if (rc != SQLITE_ROW) break;
        std::string key = text_column(all.stmt, 0);
        switch (sqlite3_column_type(all.stmt, 1)) {
        case SQLITE_INTEGER: {
            // Only a tool could have put a wider number here; it is not one of ours.
            const sqlite3_int64 value = sqlite3_column_int64(all.stmt, 1);
            if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
                values_.emplace(std::move(key), static_cast<std::int32_t>(value));
            break;
        }
        case SQLITE_TEXT: values_.emplace(std::move(key), text_column(all.stmt, 1)); break;
        default: break;  // not a value the game ever stores
        }
    }
    if (rc == SQLITE_DONE) return true;
    why = sqlite3_errmsg(db_);
    return false;
}

void PreferenceStore::close()
{
    if (db_ != nullptr) sqlite3_wal_hook(db_, nullptr, nullptr);
    checkpointer_.reset();
    for (sqlite3_stmt** stmt : {&begin_, &upsert_, &commit_, &rollback_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

// ---- Keeping a file aside -----------------------------------------------------------------------
//
// The kept name is linked to the store first; the companions follow it; the store's own name is
// let go of last. Whenever a kill comes, nothing is lost and the next start can tell where the
// move stood: while the store's name is still there it has a second name, the kept one, and
// finish_interrupted_keep() carries the move on from there. A name in use is never a target.

bool PreferenceStore::finish_interrupted_keep()
{
    struct stat st {};
    if (::lstat(file_.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2) return true;
    const fs::path dir = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    const std::string kept_prefix = file_.filename().string() + ".unreadable-";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kept_prefix)) continue;
        if (std::any_of(std::begin(companions), std::end(companions), [&](const char* c) { return name.ends_with(c); }))
            continue;
        if (same_file(entry.path(), file_)) {
            const std::string problem =
                file_.string() + " was not a readable store and an earlier start was stopped keeping it aside";
            return move_companions_then_let_go(entry.path(), problem, true);
        }
    }
    return true;  // a second name of the player's own making: not ours to touch
}

bool PreferenceStore::keep_aside(const std::string& problem)
{
    const fs::path base = with_suffix(file_, ".unreadable-" + utc_stamp());
    const bool has_store = present(file_);
    for (int n = 1; n <= 1000; ++n) {
        const fs::path aside = n == 1 ? base : with_suffix(base, "-" + std::to_string(n));
        if (present(aside) || std::any_of(std::begin(companions), std::end(companions),
                                          [&](const char* c) { return present(with_suffix(aside, c)); }))
            continue;
        if (const int error = has_store ? link_kept_name(file_, aside) : 0; error != 0) {
            if (error == EEXIST) continue;  // taken since the look
            log_.error("preferences: " + problem + " and could not be kept as " + aside.string() + ": " +
                       reason(error) + "; running on defaults, nothing will be saved this session");
            return false;
        }
        return move_companions_then_let_go(aside, problem, has_store);
    }
    log_.error("preferences: " + problem +
               " and no name to keep it under is free; running on defaults, nothing will be saved this session");
    return false;
}

bool PreferenceStore::move_companions_then_let_go(const fs::path& aside, const std::string& problem, bool has_store)
{
    std::vector<std::string> kept;
    if (has_store) kept.push_back(aside.string());
    auto failed = [&](const fs::path& from, int error) {
        log_.error("preferences: " + problem + " and " + from.string() + " could not be kept beside " +
                   aside.string() + ": " + reason(error) + "; running on defaults, nothing will be saved this session");
        return false;
    };
    for (const char* companion : companions) {
        const fs::path from = with_suffix(file_, companion);
        if (!present(from)) continue;
        const fs::path to = with_suffix(aside, companion);
        if (const int error = move_no_replace(from, to); error != 0) return failed(from, error);
        kept.push_back(to.string());
    }
    if (const int error = has_store ? let_go_of_store(file_, aside) : 0; error != 0) return failed(file_, error);

    std::string list;
    for (const std::string& name : kept) list += (list.empty() ? "" : ", ") + name;
    log_.error("preferences: " + problem + "; kept it as " + list + " and started on defaults");
    return true;
}

// ---- Reads and writes -------------------------------------------------------------------------

std::int32_t PreferenceStore::get_int(std::string_view key) const { return get_int(key, 0); }

std::int32_t PreferenceStore::get_int(std::string_view key, std::int32_t fallback) const
{
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const auto* number = std::get_if<std::int32_t>(&found->second);
    return number ? *number : fallback;
}

std::vector<std::string> PreferenceStore::keys() const
{
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& entry : values_) out.push_back(entry.first);
    return out;
}

PrefValue PreferenceStore::get(std::string_view key) const
{
    const auto found = values_.find(key);
    if (found == values_.end()) return {};
    if (const auto* number = std::get_if<std::int32_t>(&found->second)) return *number;
    return std::get<std::string>(found->second);
}

void PreferenceStore::set_int(std::string_view key, std::int32_t value) { write(key, value); }

void PreferenceStore::set_string(std::string_view key, std::string_view value) { write(key, std::string(value)); }

std::int32_t PreferenceStore::add_int(std::string_view key, std::int32_t delta)
{
    using limits = std::numeric_limits<std::int32_t>;
    const std::int64_t sum = std::int64_t{get_int(key)} + delta;
    const auto value = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, limits::min(), limits::max()));
    write(key, value);
    return value;
}

void PreferenceStore::write(std::string_view key, Value value)
{
    exit_reported_ = false;  // a write after the exit's save is the exit's business again
    auto found = values_.find(key);
    if (found != values_.end())
        found->second = std::move(value);
    else
        found = values_.emplace(std::string(key), std::move(value)).first;
    if (db_ == nullptr) return;
    if (!held_back_.empty()) {
        held_back_.insert_or_assign(found->first, found->second);
        save_held_back();
        return;
    }
    // The usual write: nothing waits, so it is one statement, its own transaction, and nothing is
    // copied unless the file refuses it.
    const auto turn = take_turn();
    if (const int rc = upsert(found->first, found->second); rc != SQLITE_DONE) {
        held_back_.emplace(found->first, found->second);
        refused(rc);
        return;
    }
    saved();
}

std::unique_lock<std::timed_mutex> PreferenceStore::take_turn()
{
    if (!checkpointer_) return {};
    std::timed_mutex& writes = checkpointer_->writes();
    if (!checkpointer_->tail_wanted()) {
        std::unique_lock turn(writes, std::try_to_lock);
        if (turn.owns_lock()) return turn;
    }
    // The checkpoint thread holds writes for a sync of a few frames, or is about to: this write
    // lets it have them first (taking them back at once, a burst of writes would keep them from
    // it). A disk that takes longer than tail_wait over the sync is not waited out: the write
    // goes into the WAL anyway, and the tail is left for the next checkpoint.
    const auto until = std::chrono::steady_clock::now() + tail_wait;
    while (checkpointer_->tail_wanted() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    std::unique_lock turn(writes, std::defer_lock);
    (void)turn.try_lock_until(until);
    return turn;
}

int PreferenceStore::upsert(std::string_view key, const Value& value)
{
    int rc = bind_text(upsert_, 1, key);
    if (rc == SQLITE_OK) {
        if (const auto* number = std::get_if<std::int32_t>(&value))
            rc = sqlite3_bind_int(upsert_, 2, *number);
        else
            rc = bind_text(upsert_, 2, std::get<std::string>(value));
    }
    if (rc == SQLITE_OK) return run(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc;
}

bool PreferenceStore::save_held_back()
{
    if (db_ == nullptr || held_back_.empty()) return true;
    // One transaction: what was held back goes in together with the write that frees it. A
    // single statement is a transaction of its own already.
    const auto turn = take_turn();
    const bool one = held_back_.size() == 1;
    int rc = one ? SQLITE_DONE : run(begin_);
    for (auto held = held_back_.begin(); rc == SQLITE_DONE && held != held_back_.end(); ++held)
        rc = upsert(held->first, held->second);
    if (rc == SQLITE_DONE && !one) rc = run(commit_);
    if (rc != SQLITE_DONE) {
        refused(rc);
        return false;
    }
    held_back_.clear();
    saved();
    return true;
}

void PreferenceStore::saved()
{
    page_store_committed();
    if (!trouble_reported_) return;
    trouble_reported_ = false;
    log_.info("preferences: " + file_.string() + " takes writes again; nothing held back was lost");
}

void PreferenceStore::refused(int rc)
{
    last_error_ = rc;
    last_error_text_ = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) run(rollback_);
    if ((rc & 0xff) == SQLITE_FULL && checkpointer_) checkpointer_->out_of_room();
    report_trouble("could not save to " + file_.string() + " (" + last_error_text_ + "); holding " +
                   std::to_string(held_back_.size()) + " value(s) in memory and saving them with the next write");
}

void PreferenceStore::flush()
{
    if (db_ == nullptr) return;
    // Held back writes first: a sync without them would not hold what the game has set.
    if (!save_held_back()) return;

    std::unique_lock<std::mutex> no_passive_checkpoint;
    if (checkpointer_) no_passive_checkpoint = std::unique_lock(checkpointer_->work());
    // A FULL checkpoint syncs the WAL, copies it into the main file and syncs that too.
    OneStatement checkpoint;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA wal_checkpoint(FULL)", -1, &checkpoint.stmt, nullptr);
    bool busy = false;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(checkpoint.stmt);
        if (rc == SQLITE_ROW) busy = sqlite3_column_int(checkpoint.stmt, 0) != 0;
    }
    if (rc != SQLITE_ROW) {
        report_trouble("could not sync " + file_.string() + " to disk: " + sqlite3_errmsg(db_));
    } else if (busy) {
        report_trouble("could not sync " + file_.string() + " to disk: another process is using it");
    } else if (trouble_reported_) {
        trouble_reported_ = false;
        log_.info("preferences: " + file_.string() + " is synced again");
    }
}

std::vector<std::string> PreferenceStore::save_before_exit()
{
    // Asked again with nothing written since, the answer stands: the keys are named once.
    if (exit_reported_) return unsaved();
    exit_reported_ = true;
    if (db_ == nullptr || held_back_.empty()) return {};
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + exit_retry_for;
    auto left_ms = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        return static_cast<int>(std::clamp<long long>(left, 0, exit_try_ms));
    };
    for (;;) {
        // A full disk may be full of our own WAL: copied and cut to nothing, it gives its room
        // back to the writes that could not have it.
        if ((last_error_ & 0xff) == SQLITE_FULL) {
            std::unique_lock<std::mutex> no_passive_checkpoint;
            if (checkpointer_) no_passive_checkpoint = std::unique_lock(checkpointer_->work());
            sqlite3_busy_timeout(db_, left_ms());
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        }
        sqlite3_busy_timeout(db_, left_ms());
        if (save_held_back() || clock::now() >= deadline) break;
        // A full disk answers at once: give whatever frees room a moment between tries.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(20, left_ms())));
    }
    sqlite3_busy_timeout(db_, busy_wait_ms);
    if (held_back_.empty()) return {};

    std::string keys;
    for (const auto& held : held_back_) keys += (keys.empty() ? "" : ", ") + text::quoted(held.first);
    log_.error("preferences: could not save " + keys + " to " + file_.string() + " before exit (" +
               last_error_text_ + "); what the game last set for " + (held_back_.size() == 1 ? "it" : "them") +
               " is lost");
    return unsaved();
}

std::vector<std::string> PreferenceStore::unsaved() const
{
    std::vector<std::string> keys;
    for (const auto& held : held_back_) keys.push_back(held.first);
    return keys;
}

void PreferenceStore::report_trouble(const std::string& what)
{
    if (trouble_reported_) return;
    trouble_reported_ = true;
    log_.error("preferences: " + what);
}

}  // namespace wh
