#include "platform/log.h"
#include "platform/preference_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/killed_child.h"
#include "support/small_disk.h"
#include "support/browser_build.h"

namespace wh {
namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& p, const std::string& bytes, std::streamoff at = 0)
{
    std::fstream out(p, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(p, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs `statements` on a connection of its own, as another program would.
void sql(const fs::path& file, const char* statements)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

fs::path with_suffix(const fs::path& p, std::string_view suffix)
{
    fs::path out = p;
    out += suffix;
    return out;
}

constexpr const char* companions[] = {"-journal", "-wal", "-shm"};

// The store file and its companions as they are now, by suffix ("" for the store itself).
std::map<std::string, std::string> store_files(const fs::path& file)
{
    std::map<std::string, std::string> out;
    if (fs::exists(file)) out[""] = read_bytes(file);
    for (const char* c : companions)
        if (fs::exists(with_suffix(file, c))) out[c] = read_bytes(with_suffix(file, c));
    return out;
}

// "prefs.db.unreadable-YYYYMMDD-HHMMSS", maybe with a "-N" counter; not the -wal/-shm companions.
bool is_kept_name(std::string_view name)
{
    constexpr std::string_view prefix = "prefs.db.unreadable-";
    if (!name.starts_with(prefix)) return false;
    name.remove_prefix(prefix.size());
    auto digits = [&](std::size_t at, std::size_t count) {
        return name.size() >= at + count &&
               std::all_of(name.begin() + at, name.begin() + at + count, [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(0, 8) || name.size() < 15 || name[8] != '-' || !digits(9, 6)) return false;
    name.remove_prefix(15);
    return name.empty() || (name.size() > 1 && name[0] == '-' && digits(1, name.size() - 1));
}

std::vector<fs::path> kept_aside(const fs::path& dir)
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (is_kept_name(entry.path().filename().string())) out.push_back(entry.path());
    }
    return out;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "wh-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Nested so the store has to create its own parent directories.
        file_ = dir_ / "profile" / "prefs.db";
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    fs::path file_;
    Log log_;
};

TEST_F(PreferenceStoreTest, ValuesRoundTripAndSurviveReopening)
{
    {
        PreferenceStore store(file_, log_);
        store.set_int("CoinsTotal", 1250);
        store.set_string("PlayerName", "Dana");
        store.set_string("Switches", "was a string");
        store.set_int("Switches", 7);  // an int over a string replaces it
        store.set_int("CoinsTotal", 1300);
        EXPECT_EQ(store.get_int("CoinsTotal"), 1300);
    }
    PreferenceStore store(file_, log_);
    EXPECT_EQ(store.get_int("CoinsTotal"), 1300);
    EXPECT_EQ(store.get(" CoinsTotal"), PrefValue{});
    EXPECT_EQ(store.get("PlayerName"), PrefValue{std::string("Dana")});
    EXPECT_EQ(store.get("Switches"), PrefValue{std::int32_t{7}});
    EXPECT_EQ(store.file(), file_);
    EXPECT_EQ(log_.error_count(), 0u);
}

TEST_F(PreferenceStoreTest, AbsentOrStringKeysReadAsDefaults)
{
    PreferenceStore store(file_, log_);
    store.set_string("Name", "42");
    EXPECT_EQ(store.get_int("Missing"), 0);
    EXPECT_EQ(store.get_int("Missing", -5), -5);
    EXPECT_EQ(store.get("Missing"), PrefValue{});
    // A string that looks like a number is still not an int.
    EXPECT_EQ(store.get_int("Name", -5), -5);
    EXPECT_EQ(store.get_int(""), 0);
}

TEST_F(PreferenceStoreTest, KeysAreExactAndCaseSensitive)
{
    PreferenceStore store(file_, log_);
    store.set_int("UnlockLevelGamePLay", 1);
    store.set_int("UnlockLevelGameplay", 2);
    EXPECT_EQ(store.get_int("UnlockLevelGamePLay"), 1);
    EXPECT_EQ(store.get_int("UnlockLevelGameplay"), 2);
    EXPECT_EQ(store.get_int("unlocklevelgameplay", -1), -1);
    EXPECT_EQ(store.get_int("UnlockLevelGameplay ", -1), -1);
}

TEST_F(PreferenceStoreTest, AwkwardKeysAndValuesAreStoredLiterally)
{
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    const std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    const std::vector<std::pair<std::string, PrefValue>> cases = {
        {"Lowest", lowest},
        {"Highest", highest},
        {"Zero", std::int32_t{0}},
        {"It's \"quoted\"", std::string("a;b;c")},
        {"'); DROP TABLE prefs;--", std::string("'); DROP TABLE prefs;--")},
        {"% _ * ?", std::string("%")},  // wildcards must not match anything but themselves
        {std::string("nul\0inside", 10), std::string("before\0after", 12)},
        {"Empty", std::string()},
        {"Unicode \xC3\xA9", std::string("\xF0\x9F\x9A\x9A")},
    };
    {
        PreferenceStore store(file_, log_);
        for (const auto& [key, value] : cases) {
            if (const auto* number = std::get_if<std::int32_t>(&value))
                store.set_int(key, *number);
            else
                store.set_string(key, std::get<std::string>(value));
        }
    }
    PreferenceStore store(file_, log_);
    for (const auto& [key, value] : cases) EXPECT_EQ(store.get(key), value) << key;
    EXPECT_EQ(store.get_int("Lowest"), lowest);
    EXPECT_EQ(store.get_int("Highest", 0), highest);
    EXPECT_EQ(store.get("% _ x ?"), PrefValue{});
    EXPECT_EQ(log_.error_count(), 0u);
}

TEST_F(PreferenceStoreTest, UnflushedWriteSurvivesCrash)
{
    WH_SKIP_IN_BROWSER_BUILD(wh::testing::no_processes);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No destructors, no flush, no checkpoint: only what each write committed is left.
        Log log;
        auto* store = new PreferenceStore(file_, log);
        store->set_int("Level", 12);
        store->set_string("Truck", "hauler");
        _exit(store->get_int("Level") == 12 && log.error_count() == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    PreferenceStore store(file_, log_);
    EXPECT_EQ(store.get_int("Level"), 12);
    EXPECT_EQ(store.get("Truck"), PrefValue{std::string("hauler")});
    EXPECT_EQ(log_.error_count(), 0u);
}

// How a file can fail to be a store: it never was one, it was and got damaged, or it is another
// program's database (which must not be changed in any way before it is kept aside).
struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
    bool with_old_wal = false;  // a -wal left beside it, which must go along with it
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

const Damage damages[] = {
    {"text", [](const fs::path& f) { write_bytes(f, std::string(3000, 'x') + "not a store\n"); }, true},
    {"header_then_junk",
     [](const fs::path& f) { write_bytes(f, std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f')); },
     true},
    {"scribbled_table_page",
     [](const fs::path& f) {
         {
             Log log;
             PreferenceStore store(f, log);
             for (int i = 0; i < 50; ++i) store.set_int("Key" + std::to_string(i), i);
         }
         const std::string header = read_bytes(f).substr(16, 2);
         const int page_size = (static_cast<unsigned char>(header[0]) << 8) | static_cast<unsigned char>(header[1]);
         write_bytes(f, std::string(64, '\xAB'), page_size);  // the prefs table's root page
     },
     true},
    {"prefs_table_of_another_shape",
     [](const fs::path& f) {
         sql(f, "CREATE TABLE prefs (id INTEGER PRIMARY KEY, name TEXT, score REAL);"
                "INSERT INTO prefs VALUES (1, 'Key1', 2.5)");
     }},
    // Integer affinity would turn a stored "42" into 42: the same columns are not enough.
    {"prefs_values_with_a_type",
     [](const fs::path& f) {
         sql(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                "INSERT INTO prefs VALUES ('Key1', 1)");
     }},
    {"prefs_is_a_view",
     [](const fs::path& f) {
         sql(f, "CREATE TABLE t (k TEXT, v); INSERT INTO t VALUES ('Key1', 1);"
                "CREATE VIEW prefs AS SELECT k AS key, v AS value FROM t");
     }},
    {"another_programs_database",
     [](const fs::path& f) {
         sql(f, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)");
     }},
    {"another_programs_wal_database",
     [](const fs::path& f) {
         sql(f, "PRAGMA journal_mode=WAL; CREATE TABLE scores (player TEXT, points INTEGER);"
                "INSERT INTO scores VALUES ('a', 1)");
     }},
    // Another program died mid-transaction: playing its journal back would rewrite the file.
    {"database_with_an_unfinished_journal",
     [](const fs::path& f) {
         const fs::path work = with_suffix(f, ".work");
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(work.c_str(), &db), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db,
                                "PRAGMA cache_size=1; CREATE TABLE t (x); INSERT INTO t VALUES (1); BEGIN;"
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                "INSERT INTO t SELECT randomblob(100) FROM n",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         fs::copy_file(work, f);  // the files as a kill in the middle would leave them
         fs::copy_file(with_suffix(work, "-journal"), with_suffix(f, "-journal"));
         sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         fs::remove(work);
     }},
};

class DamagedStoreTest : public PreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsKeptAsideAndStoreStartsEmpty)
{
    fs::create_directories(file_.parent_path());
    GetParam().make(file_);
    if (GetParam().with_old_wal) write_bytes(with_suffix(file_, "-wal"), "old wal");
    const auto found = store_files(file_);

    {
        PreferenceStore store(file_, log_);
        EXPECT_EQ(store.get("Key1"), PrefValue{});
        store.set_int("Fresh", 3);
        EXPECT_EQ(store.get_int("Fresh"), 3);
    }

    const auto aside = kept_aside(file_.parent_path());
    ASSERT_EQ(aside.size(), 1u);
    const fs::path kept = aside[0];
    // Every byte as it was, the store and each companion under the kept name.
    for (const auto& [suffix, bytes] : found) EXPECT_EQ(read_bytes(with_suffix(kept, suffix)), bytes) << suffix;

    ASSERT_EQ(log_.error_count(), 1u);
    const std::string& line = log_.lines().back().text;
    EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
    EXPECT_NE(line.find(kept.string()), std::string::npos) << line;

    // The fresh file is a real store now.
    PreferenceStore reopened(file_, log_);
    EXPECT_EQ(reopened.get_int("Fresh"), 3);
    EXPECT_EQ(log_.error_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

// A game killed while it kept a damaged store aside: the files as each moment of the move
// leaves them, the kept name already linked to the store.
struct Interruption {
    const char* name;
    void (*make)(const fs::path& file, const fs::path& kept);
};

void PrintTo(const Interruption& i, std::ostream* out) { *out << i.name; }

void link_or_fail(const fs::path& from, const fs::path& to) { ASSERT_EQ(::link(from.c_str(), to.c_str()), 0); }

const Interruption interruptions[] = {
    {"after_linking_the_kept_name", [](const fs::path& f, const fs::path& k) { link_or_fail(f, k); }},
    {"halfway_through_moving_the_wal",
     [](const fs::path& f, const fs::path& k) {
         link_or_fail(f, k);
         link_or_fail(with_suffix(f, "-wal"), with_suffix(k, "-wal"));
     }},
    {"after_moving_the_wal",
     [](const fs::path& f, const fs::path& k) {
         link_or_fail(f, k);
         fs::rename(with_suffix(f, "-wal"), with_suffix(k, "-wal"));
     }},
    {"after_moving_every_companion",
     [](const fs::path& f, const fs::path& k) {
         link_or_fail(f, k);
         fs::rename(with_suffix(f, "-wal"), with_suffix(k, "-wal"));
         fs::rename(with_suffix(f, "-shm"), with_suffix(k, "-shm"));
     }},
};

class InterruptedKeepTest : public PreferenceStoreTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptedKeepTest, NextStartFinishesItWithTheStoreAndItsWalTogether)
{
    WH_SKIP_IN_BROWSER_BUILD(wh::testing::no_hard_links);
    fs::create_directories(file_.parent_path());
    write_bytes(file_, "damaged store " + std::string(2000, '#'));
    write_bytes(with_suffix(file_, "-wal"), "its wal");
    write_bytes(with_suffix(file_, "-shm"), "its shm");
    const auto found = store_files(file_);
    const fs::path kept = with_suffix(file_, ".unreadable-20200101-000000");
    GetParam().make(file_, kept);

    {
        PreferenceStore store(file_, log_);
        EXPECT_EQ(store.get("Key1"), PrefValue{});
        store.set_int("Fresh", 3);
    }

    EXPECT_EQ(kept_aside(file_.parent_path()), std::vector<fs::path>{kept});
    for (const auto& [suffix, bytes] : found) EXPECT_EQ(read_bytes(with_suffix(kept, suffix)), bytes) << suffix;
    ASSERT_EQ(log_.error_count(), 1u);
    const std::string& line = log_.lines().back().text;
    EXPECT_NE(line.find(kept.string()), std::string::npos) << line;

    PreferenceStore reopened(file_, log_);
    EXPECT_EQ(reopened.get_int("Fresh"), 3);
    EXPECT_EQ(log_.error_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Moments, InterruptedKeepTest, ::testing::ValuesIn(interruptions),
                         [](const auto& info) { return std::string(info.param.name); });

// A store's WAL holding writes no checkpoint has copied yet, left without the store beside it.
struct LeftOverWal {
    const char* name;
    void (*make)(const fs::path& file);
};

void PrintTo(const LeftOverWal& l, std::ostream* out) { *out << l.name; }

const LeftOverWal left_over_wals[] = {
    // What moving the store first and its WAL second left when a kill came in between.
    {"store_moved_aside_without_it",
     [](const fs::path& f) { fs::rename(f, with_suffix(f, ".unreadable-20200101-000000")); }},
    {"store_deleted", [](const fs::path& f) { fs::remove(f); }},
    {"store_emptied", [](const fs::path& f) { fs::resize_file(f, 0); }},
};

class LeftOverWalTest : public PreferenceStoreTest, public ::testing::WithParamInterface<LeftOverWal> {};

TEST_P(LeftOverWalTest, IsKeptNeitherDeletedNorPlayedIntoTheFreshStore)
{
    WH_SKIP_IN_BROWSER_BUILD(wh::testing::no_processes);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log log;
        auto* store = new PreferenceStore(file_, log);
        store->set_int("Coins", 77);
        _exit(log.error_count() == 0 ? 0 : 1);  // killed: the write is in the WAL only
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string wal = read_bytes(with_suffix(file_, "-wal"));
    ASSERT_FALSE(wal.empty());
    GetParam().make(file_);

    {
        PreferenceStore store(file_, log_);
        EXPECT_EQ(store.get_int("Coins", -1), -1);
        store.set_int("Fresh", 3);
    }

    std::vector<fs::path> holding_the_wal;
    for (const auto& entry : fs::directory_iterator(file_.parent_path()))
        if (read_bytes(entry.path()) == wal) holding_the_wal.push_back(entry.path());
    ASSERT_EQ(holding_the_wal.size(), 1u);
    EXPECT_NE(holding_the_wal[0], with_suffix(file_, "-wal"));
    EXPECT_EQ(log_.error_count(), 1u);
    PreferenceStore reopened(file_, log_);
    EXPECT_EQ(reopened.get_int("Fresh"), 3);
    EXPECT_EQ(reopened.get_int("Coins", -1), -1);
}

INSTANTIATE_TEST_SUITE_P(States, LeftOverWalTest, ::testing::ValuesIn(left_over_wals),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program keeping the store busy: the sqlite3 shell in a write transaction, say.
class Holder {
public:
    explicit Holder(const fs::path& file)
    {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~Holder() { release(); }
    void release()
    {
        if (db_ == nullptr) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// A value as a separate connection reads it from the file; "(none)" when absent.
std::string stored_text(const fs::path& file, const char* key)
{
    sqlite3* db = nullptr;
    std::string out = "(none)";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

// Where the writes a busy store held back get saved once it is free again.
struct Retry {
    const char* name;
    void (*after_release)(std::unique_ptr<PreferenceStore>& store);
};

void PrintTo(const Retry& r, std::ostream* out) { *out << r.name; }

const Retry retries[] = {
    {"next_write", [](std::unique_ptr<PreferenceStore>& s) { s->set_int("Later", 1); }},
    {"flush", [](std::unique_ptr<PreferenceStore>& s) { s->flush(); }},
    {"exit", [](std::unique_ptr<PreferenceStore>& s) { s.reset(); }},
};

class BusyStoreTest : public PreferenceStoreTest, public ::testing::WithParamInterface<Retry> {};

TEST_P(BusyStoreTest, WritesItRefusesAreHeldBackNotLost)
{
    auto store = std::make_unique<PreferenceStore>(file_, log_);
    store->set_int("Coins", 10);
    {
        Holder holder(file_);
        store->set_int("Coins", 20);
        EXPECT_EQ(store->add_int("Coins", 5), 25);
        store->set_string("Truck", "red");
        // The game reads back what it wrote, and hears of the trouble once, not once a write.
        EXPECT_EQ(store->get_int("Coins"), 25);
        EXPECT_EQ(store->get("Truck"), PrefValue{std::string("red")});
        EXPECT_EQ(log_.error_count(), 1u);
        holder.release();
        GetParam().after_release(store);
    }
    // In the file now, as another program reads it.
    EXPECT_EQ(stored_text(file_, "Coins"), "25");
    EXPECT_EQ(stored_text(file_, "Truck"), "red");
    store.reset();
    EXPECT_EQ(log_.error_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Retries, BusyStoreTest, ::testing::ValuesIn(retries),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A full disk, a store held busy: what the game was told of is saved, or named at exit ----
//
// The full disks are small tmpfs mounts (SmallDisk), skipped where the test may not mount. Each
// case makes 1,200 coin writes of 5 (add_int, what a coin pick-up does), with the trouble coming
// after the first `writes_before`, and ends with the store's exit.
enum class Trouble {
    none,                    // only the game's own WAL, on a small disk
    disk_filled,             // another program fills the disk and never frees it
    disk_filled_then_freed,  // ... and frees it a moment into the game's exit
    busy,                    // another program holds a write transaction past the exit
    busy_then_released,      // ... and ends it a moment into the game's exit
};

struct StoreFault {
    const char* name;
    const char* disk;  // a tmpfs size; nullptr: the test's own folder
    Trouble trouble;
    int writes_before;
    bool saved;  // every coin stored at exit; else the exit's line names the keys
};

void PrintTo(const StoreFault& f, std::ostream* out) { *out << f.name; }

const StoreFault store_faults[] = {
    {"own_wal_on_a_1_MB_disk", "1m", Trouble::none, 0, true},
    {"own_wal_on_a_2_MB_disk", "2m", Trouble::none, 0, true},
    // The WAL starts over in the room it already has.
    {"disk_filled_after_100_writes_never_freed", "2m", Trouble::disk_filled, 100, true},
    {"disk_full_before_the_first_write_never_freed", "1m", Trouble::disk_filled, 0, false},
    {"disk_full_then_freed_during_the_exit", "1m", Trouble::disk_filled_then_freed, 0, true},
    // Each write it refuses waits a few milliseconds for it: a few suffice.
    {"busy_past_the_exit", nullptr, Trouble::busy, 1195, false},
    {"busy_until_a_moment_into_the_exit", nullptr, Trouble::busy_then_released, 1195, true},
};

class StoreFaultTest : public PreferenceStoreTest, public ::testing::WithParamInterface<StoreFault> {};

TEST_P(StoreFaultTest, WhatTheGameWasToldOfIsSavedOrNamedAtExit)
{
    constexpr int writes = 1200;
    const StoreFault& fault = GetParam();
    if (fault.trouble == Trouble::disk_filled_then_freed || fault.trouble == Trouble::busy_then_released)
        WH_SKIP_IN_BROWSER_BUILD(wh::testing::no_threads);  // another program lets go meanwhile
    std::optional<wh::testing::SmallDisk> disk;
    if (fault.disk != nullptr) {
        disk.emplace(fault.disk);
        if (!disk->mounted()) GTEST_SKIP() << disk->why_not();
        file_ = disk->path() / "data" / "prefs.db";
    }
    auto store = std::make_unique<PreferenceStore>(file_, log_);
    ASSERT_TRUE(store->saves_to_disk());
    std::optional<Holder> holder;
    std::int32_t coins = 0;
    for (int i = 0; i < writes; ++i) {
        if (i == fault.writes_before) {
            if (disk && fault.trouble != Trouble::none) disk->fill();
            if (fault.trouble == Trouble::busy || fault.trouble == Trouble::busy_then_released) holder.emplace(file_);
            store->set_string("Truck", "red");
        }
        coins = store->add_int("Coins", 5);
    }
    EXPECT_EQ(coins, 5 * writes);
    EXPECT_EQ(store->get_int("Coins"), coins);  // read back as written, saved or not

    // Another program lets go a moment after the exit has begun.
    std::thread letting_go;
    if (fault.trouble == Trouble::disk_filled_then_freed || fault.trouble == Trouble::busy_then_released) {
        letting_go = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (disk) disk->free();
            if (holder) holder->release();
        });
    }
    const std::size_t lines_before_exit = log_.lines().size();
    const std::vector<std::string> unsaved = store->save_before_exit();
    // Asked again with nothing written since (the window asks after the runner has), the
    // answer stands, and the closing store says nothing more.
    EXPECT_EQ(store->save_before_exit(), unsaved);
    store.reset();
    if (letting_go.joinable()) letting_go.join();
    holder.reset();
    if (disk) disk->free();

    std::vector<std::string> exit_errors;
    for (std::size_t i = lines_before_exit; i < log_.lines().size(); ++i)
        if (log_.lines()[i].level == LogLevel::error) exit_errors.push_back(log_.lines()[i].text);
    Log reopened_log;
    PreferenceStore reopened(file_, reopened_log);
    if (fault.saved) {
        EXPECT_EQ(reopened.get_int("Coins"), coins);
        EXPECT_THAT(exit_errors, ::testing::IsEmpty());
        EXPECT_THAT(unsaved, ::testing::IsEmpty());
    } else {
        EXPECT_THAT(unsaved, ::testing::ElementsAre("Coins", "Truck"));
        ASSERT_EQ(exit_errors.size(), 1u);
        EXPECT_THAT(exit_errors[0], ::testing::StartsWith("preferences: could not save \"Coins\", \"Truck\" to " +
                                                          file_.string() + " before exit ("));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultTest, ::testing::ValuesIn(store_faults),
                         [](const auto& info) { return std::string(info.param.name); });

// A kill at any moment while the very first store is made: the next start finds no store or a
// whole one, never something it would keep aside as damaged.
TEST_F(PreferenceStoreTest, KillWhileTheFirstStoreIsMadeLeavesNothingToKeepAside)
{
    WH_SKIP_IN_BROWSER_BUILD(wh::testing::no_processes);
    std::mt19937 random(19);
    for (int trial = 0; trial < 100; ++trial) {
        const fs::path file = dir_ / ("trial" + std::to_string(trial)) / "prefs.db";
        wh::testing::KilledChild child([&](const std::function<void()>& ready) {
            ready();
            Log log;
            PreferenceStore store(file, log);
            store.set_int("Made", 1);
            _exit(0);
        });
        ASSERT_TRUE(child.started());
        // Making a store takes a few milliseconds; the kills spread over them.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
        child.kill();

        Log log;
        PreferenceStore store(file, log);
        store.set_int("Made", 2);
        EXPECT_EQ(log.error_count(), 0u) << "trial " << trial << ": "
                                         << (log.lines().empty() ? "" : log.lines()[0].text);
        EXPECT_THAT(kept_aside(file.parent_path()), ::testing::IsEmpty()) << "trial " << trial;
        EXPECT_EQ(store.get_int("Made"), 2);
    }
}

TEST_F(PreferenceStoreTest, RepeatedDamageNeverOverwritesAnEarlierKeptFile)
{
    fs::create_directories(file_.parent_path());
    // Both land within the same second often enough; the second must not clobber the first.
    for (const char* bytes : {"first garbage ........", "second garbage ......."}) {
        fs::remove(file_);
        write_bytes(file_, std::string(bytes) + std::string(2000, '#'));
        PreferenceStore store(file_, log_);
    }
    std::vector<std::string> contents;
    for (const auto& p : kept_aside(file_.parent_path())) contents.push_back(read_bytes(p).substr(0, 6));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second"}));
}

TEST_F(PreferenceStoreTest, UnopenablePathRunsOnDefaultsInMemory)
{
    // A plain file where the directory should be: nothing can be created under it.
    write_bytes(dir_ / "profile", "in the way");
    const std::string blocker = read_bytes(dir_ / "profile");

    PreferenceStore store(file_, log_);
    EXPECT_EQ(log_.error_count(), 1u);
    EXPECT_EQ(store.get_int("Level", 4), 4);
    store.set_int("Level", 9);
    store.set_string("Name", "kept for the session");
    store.flush();
    EXPECT_EQ(store.get_int("Level"), 9);
    EXPECT_EQ(store.get("Name"), PrefValue{std::string("kept for the session")});
    EXPECT_EQ(log_.error_count(), 1u);
    EXPECT_EQ(read_bytes(dir_ / "profile"), blocker);
}

TEST_F(PreferenceStoreTest, FlushedDataIsInTheMainFile)
{
    PreferenceStore store(file_, log_);
    store.set_string("Marker", "flushed-marker-value");
    store.flush();
    // The checkpoint has copied the WAL into the main file, so it alone carries the data.
    EXPECT_NE(read_bytes(file_).find("flushed-marker-value"), std::string::npos);
    EXPECT_EQ(log_.error_count(), 0u);
}

// Writes back to back outpace a checkpoint that waits for nobody. The WAL still starts over
// rather than grow by a page with every write, which would take 200 MB of the disk here, and
// each write is in the file when it returns.
TEST_F(PreferenceStoreTest, ABurstOfWritesKeepsTheWalShort)
{
    WH_SKIP_IN_BROWSER_BUILD(wh::testing::no_wal);
    constexpr int writes = 50'000;
    PreferenceStore store(file_, log_);
    std::uintmax_t longest_wal = 0;
    for (int i = 0; i < writes; ++i) {
        store.set_int("Coins" + std::to_string(i % 8), i);
        if (i % 1000 == 999) longest_wal = std::max(longest_wal, fs::file_size(with_suffix(file_, "-wal")));
    }
    EXPECT_EQ(stored_text(file_, "Coins7"), std::to_string(writes - 1));
    // What comes in while the disk syncs once is left for the next checkpoint: a few MB on a
    // disk slow to sync, far from a page and a frame header (4,120 bytes) a write.
    EXPECT_LT(longest_wal, std::uintmax_t{writes} * 4120 / 5);
    EXPECT_EQ(log_.error_count(), 0u);
}

}  // namespace
}  // namespace wh
