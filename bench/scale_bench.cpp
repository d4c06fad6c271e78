// Costs that should follow the work, not the size of the scene: a whole frame beside N
// components that do nothing each frame, and beside N trigger volumes that a driving truck never
// comes near, for N from 100 to 100,000 (each row also says how it compares with N = 100); and
// the frame that destroys an object whose component has a million routines waiting, with the
// frames after it.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "scene_parts.h"
#include "support/temp_dir.h"

namespace {

constexpr double frame_seconds = 1.0 / 60.0;

class Inert : public wh::Component {
    WH_COMPONENT(Inert)
};

class Ticker : public wh::Component {
    WH_COMPONENT(Ticker)
public:
    std::uint64_t ticks = 0;

protected:
    void update() override { ++ticks; }
};

double thread_cpu_ns()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Times `frame` and reports CPU ns per frame, and the ratio to the N = 100 row of the same table
// (the rows run in order of N). The figure is the fastest of 15 runs of 6,000 frames, each timed
// by the thread's own CPU clock, so that other work on a busy machine stays out of the table.
void time_frames(benchmark::State& state, const std::string& table, const std::function<void()>& frame)
{
    constexpr int runs = 15;
    constexpr int frames_per_run = 6000;
    for (int i = 0; i < 120; ++i) frame();  // past the first frames, which start what was built
    double ns = 0;
    for (auto _ : state) {
        ns = 1e300;
        for (int r = 0; r < runs; ++r) {
            const double begin = thread_cpu_ns();
            for (int i = 0; i < frames_per_run; ++i) frame();
            ns = std::min(ns, (thread_cpu_ns() - begin) / frames_per_run);
        }
    }
    static std::map<std::string, double> first_row;
    if (state.range(0) == 100) first_row[table] = ns;
    state.counters["N"] = static_cast<double>(state.range(0));
    state.counters["ns_per_frame"] = ns;
    if (auto row = first_row.find(table); row != first_row.end()) state.counters["x_N100"] = ns / row->second;
}

// ---- N components with nothing to do each frame -----------------------------------------------

// One component updates; N others, on objects of their own, have no per-frame hook.
void BM_Scale_InertComponents(benchmark::State& state)
{
    wh::testing::TempDir dir;
    wh::Engine engine({dir.path()});
    auto& ticker = engine.create_object("ticker").add<Ticker>();
    for (std::int64_t i = 0; i < state.range(0); ++i) engine.create_object("inert").add<Inert>();
    time_frames(state, "inert", [&] { engine.frame(frame_seconds); });
    benchmark::DoNotOptimize(ticker.ticks);
}
BENCHMARK(BM_Scale_InertComponents)->RangeMultiplier(10)->Range(100, 100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- N trigger volumes out of the truck's reach -------------------------------------------------

// The truck drives circles round the origin through a ring of 8 volumes; N more stand on a square
// field 20 m apart, far beyond its reach.
void BM_Scale_UnreachableVolumes(benchmark::State& state)
{
    wh::testing::TempDir dir;
    wh::Engine engine({dir.path()});
    wh::bench::add_volume_ring(engine, 8, 20.0f);
    const auto volumes = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(volumes))));
    for (int i = 0; i < volumes; ++i) {
        wh::SceneObject& o = engine.create_object("far");
        o.set_position({5000.0f + static_cast<float>(i % side) * 20.0f, 0.0f, static_cast<float>(i / side) * 20.0f});
        auto& c = o.add<wh::Collider>();
        c.size = {6.0f, 4.0f, 6.0f};
        c.trigger = true;
    }
    wh::bench::add_driving_truck(engine, {20.0f, 0.0f, 0.0f}, 1.0f, 0.3f);
    time_frames(state, "volumes", [&] { engine.frame(frame_seconds); });
}
BENCHMARK(BM_Scale_UnreachableVolumes)->RangeMultiplier(10)->Range(100, 100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- A million waiting routines destroyed at once ----------------------------------------------

class Waiter : public wh::Component {
    WH_COMPONENT(Waiter)
public:
    wh::Routine wait_once(double seconds) { co_await wh::wait_seconds(seconds); }
};

// One component runs a million routines, each waiting 0.5 to 3 s of game time, as the peer
// workload's do; its object is destroyed in the frame after they started. Reported: that frame,
// and the longest and the sum of the four seconds of frames after it, while the waits the
// routines left behind come due (medians of three runs).
void BM_DestroyAMillionWaitingRoutines(benchmark::State& state)
{
    constexpr int routines = 1'000'000;
    constexpr int frames_after = 240;
    using ms = std::chrono::duration<double, std::milli>;
    std::vector<double> destroy_ms, longest_ms, after_ms;
    for (auto _ : state) {
        for (int run = 0; run < 3; ++run) {
            wh::testing::TempDir dir;
            wh::Engine engine({dir.path()});
            auto& waiter = engine.create_object("waiters").add<Waiter>();
            std::uint32_t s = 12345u;
            for (int i = 0; i < routines; ++i) {
                s = 1664525u * s + 1013904223u;
                waiter.start_routine(waiter.wait_once(0.5 + 2.5 * ((s >> 8) / 16777216.0)));
            }
            engine.frame(frame_seconds);

            const auto begin = std::chrono::steady_clock::now();
            waiter.object().destroy();
            engine.frame(frame_seconds);
            destroy_ms.push_back(ms(std::chrono::steady_clock::now() - begin).count());

            double longest = 0, sum = 0;
            for (int f = 0; f < frames_after; ++f) {
                const auto t0 = std::chrono::steady_clock::now();
                engine.frame(frame_seconds);
                const double t = ms(std::chrono::steady_clock::now() - t0).count();
                longest = std::max(longest, t);
                sum += t;
            }
            longest_ms.push_back(longest);
            after_ms.push_back(sum);
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["destroy_frame_ms"] = median(destroy_ms);
    state.counters["longest_after_ms"] = median(longest_ms);
    state.counters["sum_after_ms"] = median(after_ms);
    state.SetLabel("a million routines, three runs");
}
BENCHMARK(BM_DestroyAMillionWaitingRoutines)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
