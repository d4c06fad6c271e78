// Frame costs: one frame of the transport scene with a level set up, one of a feeding level on
// foot with the farmer walking (solid things in his way, the view behind him keeping its line of
// sight), and the routine phase carrying 10,000 concurrent timed routines.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/play_driver.h"
#include "platform/engine.h"
#include "platform/walker.h"
#include "core/store_keys.h"
#include "support/temp_dir.h"

namespace {

constexpr double frame_seconds = 1.0 / 60.0;

void BM_GameplayFrame(benchmark::State& state)
{
    wh::PlayDriver game;
    wh::Engine& engine = game.engine();
    engine.prefs().set_int(wh::keys::CurrentLevelGameplay, 3);
    game.launch("GAMEPLAY");
    game.frames(1);  // set-up runs in the first frame
    for (auto _ : state) engine.frame(frame_seconds);
    state.SetLabel("ns per frame");
}
BENCHMARK(BM_GameplayFrame);

void BM_OnFootFrame(benchmark::State& state)
{
    wh::PlayDriver game;
    wh::Engine& engine = game.engine();
    engine.prefs().set_int(wh::keys::CurrentLevelGameplay1, 4);
    game.launch("AnimalFood");
    game.frames(1);
    // Level 4 goes on foot from its instruction; the farmer walks round in circles by the truck.
    if (!game.click("skip") || !game.run_until([&] { return game.find_button("ENGINE") != nullptr; }, 3) ||
        !game.click("ok") || !game.click("ENGINE")) {
        state.SkipWithError("the level never went on foot");
        return;
    }
    game.frames(1);
    wh::Walker* walker = engine.find_component<wh::Walker>();
    walker->throttle = 1.0f;
    walker->steering = 0.3f;
    for (auto _ : state) engine.frame(frame_seconds);
    state.SetLabel("ns per frame");
}
BENCHMARK(BM_OnFootFrame);

// A component that keeps many routines waiting, each on its own short, varied wait.
class Waiter : public wh::Component {
    WH_COMPONENT(Waiter)
public:
    std::uint64_t wakes = 0;

    wh::Routine loop(std::uint32_t seed)
    {
        for (;;) {
            seed = seed * 1664525u + 1013904223u;
            co_await wh::wait_seconds(0.5 + 2.5 * ((seed >> 8) / 16777216.0));
            ++wakes;
        }
    }
};

void BM_TenThousandRoutines(benchmark::State& state)
{
    wh::testing::TempDir dir;
    wh::Engine engine({dir.path()});
    auto& waiter = engine.create_object("Waiters").add<Waiter>();
    for (std::uint32_t r = 0; r < 10000; ++r) waiter.start_routine(waiter.loop((r + 1) * 2654435761u));
    for (auto _ : state) engine.frame(frame_seconds);
    state.counters["routines"] = static_cast<double>(engine.routines().running_count());
    state.counters["wakes/frame"] =
        benchmark::Counter(static_cast<double>(waiter.wakes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TenThousandRoutines);

}  // namespace
