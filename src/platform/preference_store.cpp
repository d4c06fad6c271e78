#include "platform/preference_store.h"

#include "platform/log.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

namespace wh {

namespace {

namespace fs = std::filesystem;

// The value column has no declared type on purpose: without affinity SQLite keeps each value
// exactly as bound, so the column's storage type tells an int from a string.
constexpr const char* schema_sql =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* select_sql = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* upsert_sql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Codes that mean the bytes on disk are not our store. Anything else (no permission, a full
// disk, another process holding a lock) says nothing about the file, so it is left alone.
bool means_unreadable(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_MISMATCH:
    case SQLITE_ERROR:  // our fixed statements only fail this way against someone else's schema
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

// One step of the kept-prepared select; the statement is ready for reuse when this goes away.
class Lookup {
public:
    Lookup(sqlite3_stmt* stmt, std::string_view key) : stmt_(stmt)
    {
        if (!stmt_) return;
        rc_ = bind_text(stmt_, 1, key);
        if (rc_ == SQLITE_OK) rc_ = sqlite3_step(stmt_);
    }
    ~Lookup()
    {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    bool found() const { return rc_ == SQLITE_ROW; }
    bool failed() const { return stmt_ && rc_ != SQLITE_ROW && rc_ != SQLITE_DONE; }
    int rc() const { return rc_; }
    int type() const { return sqlite3_column_type(stmt_, 0); }

private:
    sqlite3_stmt* stmt_;
    int rc_ = SQLITE_DONE;
};

std::string utc_stamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

bool present(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path with_suffix(const fs::path& p, std::string_view suffix)
{
    fs::path out = p;
    out += suffix;
    return out;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log)
{
    if (file_.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file_.parent_path(), ec);
        // A failure here shows up as a failure to open, which is reported below.
    }

    std::string why;
    OpenResult result = open(file_.string(), why);
    if (result == OpenResult::unreadable) {
        close();
        if (move_aside(why)) {
            result = open(file_.string(), why);
        } else {
            result = OpenResult::unavailable;
            why = "could not move the unreadable file aside";
        }
    }
    if (result == OpenResult::ok) return;

    close();
    log_.error("preferences: cannot use " + file_.string() + " (" + why +
               "); running on defaults, nothing will be saved this session");
    std::string memory_why;
    if (open(":memory:", memory_why) != OpenResult::ok) {
        // Not even memory: every read answers its default and writes are dropped.
        close();
        log_.error("preferences: no in-memory store either (" + memory_why + ")");
    }
}

PreferenceStore::~PreferenceStore()
{
    // Closing the last connection checkpoints the WAL into the main file and removes it.
    close();
}

PreferenceStore::OpenResult PreferenceStore::open(const std::string& name, std::string& why)
{
    int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return means_unreadable(code) ? OpenResult::unreadable : OpenResult::unavailable;
    };
    if (rc != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return OpenResult::unavailable;
    }
    // A tool reading the store at the same moment holds a lock only briefly.
    sqlite3_busy_timeout(db_, 1000);
    // Until the file has proved itself, closing must not checkpoint a WAL into it or delete
    // that WAL: a damaged store is kept aside exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Opening never reads the file; this is the first look at its bytes, and it writes
    // nothing. A valid header can still sit on scribbled pages, hence a check, not a peek.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
        // The report spans lines; the log wants one.
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        why = "integrity check failed: " + verdict;
        return OpenResult::unreadable;
    }

    // With WAL, NORMAL syncs only at checkpoints, yet a committed write still survives the
    // process dying: only losing power can cost the last few writes, and flush() covers that.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    rc = sqlite3_exec(db_, schema_sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // Preparing against an existing "prefs" table is what catches a foreign schema.
    rc = sqlite3_prepare_v3(db_, select_sql, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_prepare_v3(db_, upsert_sql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::ok;
}

void PreferenceStore::close()
{
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = nullptr;
    upsert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

bool PreferenceStore::move_aside(const std::string& why)
{
    const fs::path base = with_suffix(file_, ".unreadable-" + utc_stamp());
    fs::path aside = base;
    // Never overwrite an earlier kept file, nor leave companions that belong to another one.
    for (int n = 2; present(aside) || present(with_suffix(aside, "-wal")) || present(with_suffix(aside, "-shm"));
         ++n) {
        aside = with_suffix(base, "-" + std::to_string(n));
    }

    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        log_.error("preferences: " + file_.string() + " is not a readable store (" + why +
                   ") and could not be moved to " + aside.string() + ": " + ec.message());
        return false;
    }
    // A fresh store must not pick up the old file's WAL, so the companions go with it.
    for (const char* companion : {"-wal", "-shm"}) {
        const fs::path from = with_suffix(file_, companion);
        if (!present(from)) continue;
        fs::rename(from, with_suffix(aside, companion), ec);
        if (ec) {
            log_.error("preferences: kept " + file_.string() + " as " + aside.string() + " but could not move " +
                       from.string() + ": " + ec.message());
            return false;
        }
    }
    log_.error("preferences: " + file_.string() + " is not a readable store (" + why + "); kept it as " +
               aside.string() + " and started on defaults");
    return true;
}

std::int32_t PreferenceStore::get_int(std::string_view key) const { return get_int(key, 0); }

std::int32_t PreferenceStore::get_int(std::string_view key, std::int32_t fallback) const
{
    Lookup row(select_, key);
    if (row.failed()) report_read_failure(row.rc());
    if (!row.found() || row.type() != SQLITE_INTEGER) return fallback;
    const sqlite3_int64 value = sqlite3_column_int64(select_, 0);
    // Only a tool could have put a wider number here; it is not one of ours.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return fallback;
    return static_cast<std::int32_t>(value);
}

PrefValue PreferenceStore::get(std::string_view key) const
{
    Lookup row(select_, key);
    if (row.failed()) report_read_failure(row.rc());
    if (!row.found()) return {};
    switch (row.type()) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 value = sqlite3_column_int64(select_, 0);
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            return {};
        return static_cast<std::int32_t>(value);
    }
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
        return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select_, 0)));
    }
    default:
        return {};
    }
}

void PreferenceStore::set_int(std::string_view key, std::int32_t value) { write(key, value); }

void PreferenceStore::set_string(std::string_view key, std::string_view value) { write(key, value); }

void PreferenceStore::write(std::string_view key, std::variant<std::int32_t, std::string_view> value)
{
    if (!upsert_) return;
    int rc = bind_text(upsert_, 1, key);
    if (rc == SQLITE_OK) {
        if (const auto* number = std::get_if<std::int32_t>(&value))
            rc = sqlite3_bind_int(upsert_, 2, *number);
        else
            rc = bind_text(upsert_, 2, std::get<std::string_view>(value));
    }
    // Autocommit: the write is in the WAL before this returns.
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) {
        log_.error("preferences: could not save \"" + std::string(key) + "\" to " + file_.string() + ": " +
                   sqlite3_errmsg(db_));
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
}

void PreferenceStore::flush()
{
    if (!db_) return;
    // A FULL checkpoint syncs the WAL, copies it into the main file and syncs that too.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA wal_checkpoint(FULL)", -1, &stmt, nullptr);
    bool busy = false;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) busy = sqlite3_column_int(stmt, 0) != 0;
    }
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) {
        log_.error("preferences: could not sync " + file_.string() + " to disk: " + message);
    } else if (busy) {
        log_.error("preferences: could not sync " + file_.string() + " to disk: another process is using it");
    }
}

void PreferenceStore::report_read_failure(int rc) const
{
    if (read_failure_reported_) return;
    read_failure_reported_ = true;
    log_.error("preferences: reading " + file_.string() + " failed (" + sqlite3_errstr(rc) +
               "); answering defaults");
}

}  // namespace wh
