// Preference store costs on the game thread: one write (committed before it returns) and one
// read. A write is timed one by one over a long run, so the rare slow one — the stall a frame
// would feel — shows in the tail figures rather than vanishing into a mean.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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

void BM_StoreWrite(benchmark::State& state)
{
    wh::testing::TempDir dir;
    wh::Log log;
    wh::PreferenceStore store(dir.path() / "preferences.db", log);
    const auto keys = game_keys();
    for (const auto& key : keys) store.set_int(key, 0);

    std::vector<std::int64_t> ns(writes_per_run);
    for (auto _ : state) {
        for (int i = 0; i < writes_per_run; ++i) {
            const auto begin = std::chrono::steady_clock::now();
            store.set_int(keys[static_cast<std::size_t>(i) % keys.size()], i);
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
    state.counters["longest_us"] = at(1.0);
    state.counters["errors"] = static_cast<double>(log.error_count());
    state.SetLabel("per write, over 100,000 writes");
}
BENCHMARK(BM_StoreWrite)->Iterations(1)->Unit(benchmark::kMillisecond);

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
