// Engine internals: what physics costs a frame with nothing physical in it, what a physics step
// costs as the trigger volumes multiply around one moving truck, one cancel of delayed calls by
// name while a million are pending, and the peer comparison's busy scene (the shared workload
// description beside the project) rebuilt on this engine.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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

// The workload's PRNG and delay: d = 0.5 + 2.5 u seconds of game time.
struct Lcg {
    std::uint32_t s;
    double delay()
    {
        s = 1664525u * s + 1013904223u;
        return 0.5 + 2.5 * ((s >> 8) / 16777216.0);
    }
};

constexpr int peer_objects = 2000;
constexpr int peer_updaters = 200;
constexpr int peer_routines = 500;
constexpr int peer_calls_per_second = 100;
constexpr int peer_call_targets = 100;
constexpr int peer_frames = 36000;
constexpr int peer_scale_period = 600;
constexpr float peer_scale_high = 30.0f;

// Component i crosses its threshold 3 + 0.25 (i mod 20) s of game time at a time.
class AdvertTimer : public wh::Component {
    WH_COMPONENT(AdvertTimer)
public:
    float threshold = 3.0f;
    float t = 0.0f;
    std::uint64_t* crossings = nullptr;

protected:
    void update() override
    {
        t += engine().frame_time();
        if (t >= threshold) {
            t -= threshold;
            ++*crossings;
        }
    }
};

// Owns the routines (on an object never toggled, so toggling a leaf does not stop them).
class Toggler : public wh::Component {
    WH_COMPONENT(Toggler)
public:
    std::uint64_t wakes = 0;

    wh::Routine toggle(wh::SceneObject* leaf, std::uint32_t seed)
    {
        Lcg rng{seed};
        for (;;) {
            co_await wh::wait_seconds(rng.delay());
            leaf->set_active(!leaf->active_self());
            ++wakes;
        }
    }
};

// First in build order, so it runs first in the update phase: sets the next frame's game speed,
// then issues the frame's delayed calls and cancels the last frame's hints.
class FrameController : public wh::Component {
    WH_COMPONENT(FrameController)
public:
    std::vector<CallTarget*> targets;
    std::int64_t frame = 0;
    std::uint64_t scheduled = 0;
    std::uint64_t cancelled = 0;

protected:
    void update() override
    {
        const std::int64_t next = frame + 1;
        engine().set_game_speed((next / peer_scale_period) % 2 == 0 ? 1.0f : peer_scale_high);
        for (CallTarget* t : to_cancel_) {
            t->cancel_invoke("hint");
            ++cancelled;
        }
        to_cancel_.clear();
        const std::int64_t calls = (frame + 1) * peer_calls_per_second / 60 - frame * peer_calls_per_second / 60;
        for (std::int64_t c = 0; c < calls; ++c, ++scheduled) {
            const double d = rng_.delay();
            CallTarget* t = targets[scheduled % targets.size()];
            if (scheduled % 2 == 0) {
                t->invoke("bonus", d);
            } else {
                t->invoke("hint", d);
                to_cancel_.push_back(t);
            }
        }
        ++frame;
    }

private:
    Lcg rng_{123456789u};
    std::vector<CallTarget*> to_cancel_;
};

void BM_PeerWorkload(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            wh::testing::TempDir dir;
            auto engine = std::make_unique<wh::Engine>(wh::EngineConfig{dir.path()});
            auto& controller = engine->create_object("Controller").add<FrameController>();
            wh::SceneObject& world = engine->create_object("World");
            std::vector<wh::SceneObject*> groups;
            for (int g = 0; g < (peer_objects + 99) / 100; ++g)
                groups.push_back(&engine->create_object("G" + std::to_string(g), &world));
            std::vector<wh::SceneObject*> leaves;
            for (int i = 0; i < peer_objects; ++i)
                leaves.push_back(
                    &engine->create_object("O" + std::to_string(i), groups[static_cast<std::size_t>(i / 100)]));
            wh::SceneObject& components = engine->create_object("Components");
            std::uint64_t crossings = 0;
            for (int i = 0; i < peer_updaters; ++i) {
                auto& timer = engine->create_object("U" + std::to_string(i), &components).add<AdvertTimer>();
                timer.threshold = 3.0f + 0.25f * static_cast<float>(i % 20);
                timer.crossings = &crossings;
            }
            for (int i = 0; i < peer_call_targets; ++i)
                controller.targets.push_back(
                    &engine->create_object("T" + std::to_string(i), &components).add<CallTarget>());
            auto& toggler = engine->create_object("Routines").add<Toggler>();
            for (int r = 0; r < peer_routines; ++r)
                toggler.start_routine(toggler.toggle(leaves[static_cast<std::size_t>(r * peer_objects / peer_routines)],
                                                     static_cast<std::uint32_t>((r + 1) * 2654435761u)));
            state.ResumeTiming();

            for (int f = 0; f < peer_frames; ++f) engine->frame(frame_seconds);

            state.PauseTiming();
            std::uint64_t bonuses = 0;
            std::uint64_t hints = 0;
            for (CallTarget* t : controller.targets) {
                bonuses += static_cast<std::uint64_t>(t->bonuses);
                hints += static_cast<std::uint64_t>(t->hints);
            }
            int active = 0;
            for (wh::SceneObject* leaf : leaves) active += leaf->active_self() ? 1 : 0;
            state.counters["game_time_s"] = engine->game_time();
            state.counters["crossings"] = static_cast<double>(crossings);
            state.counters["routine_wakes"] = static_cast<double>(toggler.wakes);
            state.counters["calls"] = static_cast<double>(controller.scheduled);
            state.counters["bonus_fired"] = static_cast<double>(bonuses);
            state.counters["hint_fired"] = static_cast<double>(hints);
            state.counters["leaves_active"] = active;
            engine.reset();
        }
        state.ResumeTiming();
    }
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(peer_frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PeerWorkload)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
