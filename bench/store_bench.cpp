// Preference store costs on the game thread: one write (committed before it returns) and one
// read. A write is timed one by one over a long run, so the rare slow one — the stall a frame
// would feel — shows in the tail figures rather than vanishing into a mean. Beside it, the same
// writes as one bare SQLite upsert each, on the same kind of file with the same journal and sync
// settings: the floor the store's write is measured against.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "support/temp_dir.h"

namespace {

constexpr int writes_per_run = 100'000;

// About the number of keys the game keeps.
std::vector<std::string> game_keys()
{
    std::vector<std::string> keys;
    for (int i = 0; i < 24; ++i) keys.push_back("UnlockLevelGameplay" + std::to_string(i));
    return keys;
}

// Times each of writes_per_run calls of `write(key, value)` and reports the spread.
template <typename Write>
void time_writes(benchmark::State& state, Write&& write)
{
    const auto keys = game_keys();
    for (const auto& key : keys) write(key, 0);

    std::vector<std::int64_t> ns(writes_per_run);
    for (auto _ : state) {
        for (int i = 0; i < writes_per_run; ++i) {
            const auto begin = std::chrono::steady_clock::now();
            write(keys[static_cast<std::size_t>(i) % keys.size()], i);
            const auto end = std::chrono::steady_clock::now();
            ns[static_cast<std::size_t>(i)] = std::chrono::duration_cast<std::chrono::nanoseconds>(end - begin).count();
        }
    }
    std::sort(ns.begin(), ns.end());
    auto at = [&](double fraction) {
        return static_cast<double>(ns[static_cast<std::size_t>(fraction * (ns.size() - 1))]) / 1000.0;
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p99.9_us"] = at(0.999);
    state.counters["p99.99_us"] = at(0.9999);
    state.counters["longest_us"] = at(1.0);
    state.SetLabel("per write, over 100,000 writes");
}

// The WAL never shrinks while the file is open: its size after the run is the most it held.
double wal_megabytes(const std::filesystem::path& file)
{
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file.string() + "-wal", ec);
    return ec ? -1.0 : static_cast<double>(bytes) / 1e6;
}

void BM_StoreWrite(benchmark::State& state)
{
    wh::testing::TempDir dir;
    wh::Log log;
    wh::PreferenceStore store(dir.path() / "preferences.db", log);
    time_writes(state, [&](const std::string& key, int value) { store.set_int(key, value); });
    state.counters["errors"] = static_cast<double>(log.error_count());
    state.counters["wal_MB"] = wal_megabytes(dir.path() / "preferences.db");
}
BENCHMARK(BM_StoreWrite)->Iterations(1)->Unit(benchmark::kMillisecond);

// SQLite as it comes, but for the store's journal and sync settings and its table: one prepared
// upsert, each its own transaction, the automatic checkpoint inside the commit that needs it.
void BM_BareUpsert(benchmark::State& state)
{
    wh::testing::TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    int errors = 0;
    if (sqlite3_open((dir.path() / "bare.db").c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db,
                           "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    time_writes(state, [&](const std::string& key, int value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value);
        if (sqlite3_step(upsert) != SQLITE_DONE) ++errors;
        sqlite3_reset(upsert);
    });
    state.counters["errors"] = errors;
    state.counters["wal_MB"] = wal_megabytes(dir.path() / "bare.db");
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_BareUpsert)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StoreRead(benchmark::State& state)
{
    wh::testing::TempDir dir;
    wh::Log log;
    wh::PreferenceStore store(dir.path() / "preferences.db", log);
    const auto keys = game_keys();
    for (std::size_t i = 0; i < keys.size(); ++i) store.set_int(keys[i], static_cast<std::int32_t>(i));

    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.get_int(keys[i]));
        if (++i == keys.size()) i = 0;
    }
    state.SetLabel("ns per read");
}
BENCHMARK(BM_StoreRead);

}  // namespace
