// Engine internals: what physics costs a frame with nothing physical in it, what a physics step
// costs as the trigger volumes multiply around one moving truck, one cancel of delayed calls by
// name while a million are pending, and the peer comparison's busy scene (the shared workload
// description beside the project) rebuilt on this engine, loaded and empty.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "peer/peer_workload.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "support/temp_dir.h"

namespace {

constexpr double frame_seconds = 1.0 / 60.0;

// A component with nothing to do each frame: the scene's bulk, which physics must not walk.
class Prop : public wh::Component {
    WH_COMPONENT(Prop)
};

// ---- A frame with no physics components ---------------------------------------------------------

// 2,000 objects, each carrying a component that is neither a body nor a collider. Reported: one
// whole frame, and one physics step on its own (what physics adds to each step of the frame).
void BM_FrameWithoutPhysicsComponents(benchmark::State& state)
{
    wh::testing::TempDir dir;
    wh::Engine engine({dir.path()});
    for (int i = 0; i < 2000; ++i) engine.create_object("prop " + std::to_string(i)).add<Prop>();
    engine.frame(frame_seconds);
    for (auto _ : state) engine.frame(frame_seconds);
}
BENCHMARK(BM_FrameWithoutPhysicsComponents);

void BM_PhysicsStepWithoutPhysicsComponents(benchmark::State& state)
{
    wh::testing::TempDir dir;
    wh::Engine engine({dir.path()});
    for (int i = 0; i < 2000; ++i) engine.create_object("prop " + std::to_string(i)).add<Prop>();
    engine.frame(frame_seconds);
    for (auto _ : state) engine.physics().step();
}
BENCHMARK(BM_PhysicsStepWithoutPhysicsComponents);

// ---- Trigger volumes around one moving truck ----------------------------------------------------

// Volumes stand on a square field, 20 m apart, as a level's coins and animal volumes do; the
// truck drives along a row of them, wrapping round at the far edge, so each step it is near a
// few volumes whatever the field's size.
void BM_PhysicsStepTriggerVolumes(benchmark::State& state)
{
    const int volumes = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(volumes))));
    constexpr float spacing = 20.0f;

    wh::testing::TempDir dir;
    wh::Engine engine({dir.path()});
    for (int i = 0; i < volumes; ++i) {
        wh::SceneObject& o = engine.create_object("volume " + std::to_string(i));
        o.set_position({static_cast<float>(i % side) * spacing, 0.0f, static_cast<float>(i / side) * spacing});
        auto& c = o.add<wh::Collider>();
        c.size = {6.0f, 4.0f, 6.0f};
        c.trigger = true;
    }
    wh::SceneObject& truck = engine.create_object("truck");
    truck.add<wh::Collider>().size = {2.0f, 2.0f, 4.0f};
    engine.frame(frame_seconds);

    // 25 m/s, one step at a time: 0.5 m per step.
    const float row = static_cast<float>(side / 2) * spacing;
    const float length = static_cast<float>(side) * spacing;
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.5f;
        if (x > length) x = 0.0f;
        truck.set_position({x, 0.0f, row});
        engine.physics().step();
    }
    state.counters["volumes"] = volumes;
}
BENCHMARK(BM_PhysicsStepTriggerVolumes)->Arg(10)->Arg(1000)->Arg(10000);

// ---- Cancelling delayed calls by name -----------------------------------------------------------

class CallTarget : public wh::Component {
    WH_COMPONENT(CallTarget)
public:
    int bonuses = 0;
    int hints = 0;
    void bonus() { ++bonuses; }
    void hint() { ++hints; }
    WH_HANDLERS(bonus, hint)
};

// A million calls pending on a thousand targets; each iteration asks for one more call on one
// target and cancels it by name, as the game's controls do with their timers.
void BM_CancelWithAMillionPending(benchmark::State& state)
{
    wh::testing::TempDir dir;
    wh::Engine engine({dir.path()});
    std::vector<CallTarget*> targets;
    for (int i = 0; i < 1000; ++i) targets.push_back(&engine.create_object("target").add<CallTarget>());
    for (int i = 0; i < 1000000; ++i) targets[static_cast<std::size_t>(i % 1000)]->invoke("bonus", 100.0 + i * 1e-4);
    CallTarget& canceller = engine.create_object("canceller").add<CallTarget>();
    for (auto _ : state) {
        canceller.invoke("hint", 5.0);
        canceller.cancel_invoke("hint");
    }
    state.SetLabel("one invoke and one cancel");
}
BENCHMARK(BM_CancelWithAMillionPending);

// ---- The peer workload --------------------------------------------------------------------------

// The whole workload (peer/peer_workload.h) with its counters, to check against the figures the
// peer gives; bench/peer.sh runs the same scene in a program of its own beside the peer.
void BM_PeerWorkload(benchmark::State& state)
{
    wh::bench::PeerParams params;
    if (state.range(0) == 0) params.make_empty();
    wh::bench::PeerCounters counters;
    for (auto _ : state) {
        state.PauseTiming();
        {
            wh::bench::PeerWorkload workload(params);
            state.ResumeTiming();
            for (int f = 0; f < params.frames; ++f) workload.frame();
            state.PauseTiming();
            counters = workload.counters();
        }
        state.ResumeTiming();
    }
    state.counters["game_time_s"] = counters.game_time_s;
    state.counters["crossings"] = static_cast<double>(counters.comp_fired);
    state.counters["routine_wakes"] = static_cast<double>(counters.routine_wakes);
    state.counters["calls"] = static_cast<double>(counters.calls_scheduled);
    state.counters["bonus_fired"] = static_cast<double>(counters.calls_fired);
    state.counters["hint_fired"] = static_cast<double>(counters.calls_fired_cancelled);
    state.counters["leaves_active"] = static_cast<double>(counters.objects_visible_end);
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(params.frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(state.range(0) == 0 ? "empty" : "loaded");
}
BENCHMARK(BM_PeerWorkload)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
