// Heap allocations per frame in steady state: the engine's phases, the peer workload, and every
// scene of the game at the moments a player spends most frames in (the splash, the profile
// screen, the main menu, the garage open, a transport level's opening and its driving, a
// feeding level on foot and driving). Each frame is read into the window's frame view as the
// window reads it; drawing it is the window's own cost.
//
// Each case brings the game to its moment, plays a while so that what warms up has warmed up,
// then counts the allocations of the frames that follow (allocation_counter.h). A steady frame
// should allocate nothing; a case that does names where in its label's counters.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "allocation_counter.h"
#include "app/play_driver.h"
#include "core/store_keys.h"
#include "peer/peer_workload.h"
#include "platform/engine.h"
#include "platform/frame_view.h"
#include "platform/vehicle_controller.h"
#include "platform/walker.h"
#include "scene_parts.h"
#include "support/temp_dir.h"

namespace {

constexpr double frame_seconds = 1.0 / 60.0;

// Plays `warm_up` frames, then counts the allocations of `counted` more.
void count_frames(benchmark::State& state, const std::function<void()>& frame, int warm_up, int counted)
{
    for (int i = 0; i < warm_up; ++i) frame();
    std::uint64_t total = 0;
    for (auto _ : state) {
        wh::bench::AllocationTrace trace;
        const std::uint64_t before = wh::bench::allocations();
        for (int i = 0; i < counted; ++i) frame();
        total += wh::bench::allocations() - before;
    }
    state.counters["frames"] = counted;
    state.counters["allocations"] = static_cast<double>(total);
    state.counters["allocs_per_frame"] = static_cast<double>(total) / counted / static_cast<double>(state.iterations());
}

// ---- The engine's own phases ---------------------------------------------------------------------

// A scene that exercises every phase each frame: a truck driving circles through trigger
// volumes (physics steps, enters, stays and leaves), per-frame updates, an object with children
// and components switched on and off (the activation walk), routines waking, delayed calls by a
// long name issued and cancelled, and a woken component waiting to start on an object that is
// switched off.
class Switcher : public wh::Component {
    WH_COMPONENT(Switcher)
public:
    wh::SceneObject* target = nullptr;
    int frame = 0;
    void handler_with_a_long_name() {}
    WH_HANDLERS(handler_with_a_long_name)

    wh::Routine blink(wh::SceneObject* leaf, double seconds)
    {
        for (;;) {
            co_await wh::wait_seconds(seconds);
            leaf->set_active(!leaf->active_self());
        }
    }

protected:
    void update() override
    {
        if (++frame % 2 == 0) target->set_active(!target->active_self());
        invoke("handler_with_a_long_name", 0.2);
        if (frame % 3 == 0) cancel_invoke("handler_with_a_long_name");
    }
};

class Counter : public wh::Component {
    WH_COMPONENT(Counter)
public:
    int updates = 0;
    int contacts = 0;

protected:
    void update() override { ++updates; }
    void on_trigger_enter(wh::Collider&) override { ++contacts; }
    void on_trigger_stay(wh::Collider&) override { ++contacts; }
    void on_trigger_leave(wh::Collider&) override { ++contacts; }
};

void BM_Allocations_EnginePhases(benchmark::State& state)
{
    wh::testing::TempDir dir;
    wh::Engine engine({dir.path()});
    auto& switcher = engine.create_object("switcher").add<Switcher>();
    wh::SceneObject& switched = engine.create_object("switched");
    for (int i = 0; i < 20; ++i) engine.create_object("child", &switched).add<Counter>();
    switcher.target = &switched;

    // Volumes on a ring the truck drives round.
    wh::bench::add_volume_ring<Counter>(engine, 24, 30.0f);
    wh::bench::add_driving_truck(engine, {30.0f, 0.0f, 0.0f}, 1.0f, 0.35f);

    // Routines that wake every few frames, switching leaves.
    auto& owner = engine.create_object("routines").add<Switcher>();
    owner.target = &engine.create_object("unused");
    for (int i = 0; i < 50; ++i)
        owner.start_routine(owner.blink(&engine.create_object("leaf"), 0.05 + 0.01 * i));

    // Woken, then its object switched off before it could start: it waits for the object.
    wh::SceneObject& parked = engine.create_object("parked");
    engine.frame(frame_seconds);
    parked.add<Counter>();
    parked.set_active(false);

    count_frames(state, [&] { engine.frame(frame_seconds); }, 600, 6000);
}
BENCHMARK(BM_Allocations_EnginePhases)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- The peer workload ---------------------------------------------------------------------------

void BM_Allocations_PeerWorkload(benchmark::State& state)
{
    wh::bench::PeerParams params;
    if (state.range(0) == 0) params.make_empty();
    wh::bench::PeerWorkload workload(params);
    // One phase at each speed to warm up, then 6,000 frames: five phases at each.
    count_frames(state, [&] { workload.frame(); }, 1200, 6000);
    state.SetLabel(state.range(0) == 0 ? "empty" : "loaded");
}
BENCHMARK(BM_Allocations_PeerWorkload)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- The game's scenes ---------------------------------------------------------------------------

// Frames until the button bound to `handler` can be tapped (then taps it), at most `seconds`.
bool click_when(wh::PlayDriver& game, const char* handler, double seconds)
{
    for (long n = game.frames_for(seconds); n >= 0; --n) {
        if (game.click(handler)) return true;
        game.frames(1);
    }
    return false;
}

template <class T>
T* running(wh::Engine& engine)
{
    for (wh::Component* c : engine.components())
        if (auto* t = dynamic_cast<T*>(c); t != nullptr && t->active()) return t;
    return nullptr;
}

struct SceneCase {
    const char* name;
    std::function<bool(wh::PlayDriver&)> reach;  // false: the moment was not reached
};

// A feeding level's opening, fast-forwarded by its skip button to the instruction, which is closed.
bool skip_to_instruction(wh::PlayDriver& game)
{
    if (!game.click("skip")) return false;
    game.run(1.2);  // the longest opening, 19 s, at 20 times the speed
    return game.click("ok");
}

// Drives in a wide circle, clear of the level's volumes as far as the start allows.
bool hold_truck_input(wh::PlayDriver& game)
{
    auto* truck = running<wh::VehicleController>(game.engine());
    if (truck == nullptr) return false;
    truck->throttle = 0.6f;
    truck->steering = 0.5f;
    return true;
}

// A level of `scene` (its stored level `key`), launched and a second in.
void launch_level(wh::PlayDriver& game, const char* scene, const char* key, int level)
{
    game.engine().prefs().set_int(key, level);
    game.launch(scene);
    game.run(1);
}

const SceneCase scene_cases[] = {
    {"splash", [](wh::PlayDriver& game) { return game.frames(1) == 1; }},
    {"profile",
     [](wh::PlayDriver& game) {
         game.launch("profile");
         return true;
     }},
    {"MainMenu",
     [](wh::PlayDriver& game) {
         game.launch("MainMenu");
         return true;
     }},
    {"garage",
     [](wh::PlayDriver& game) {
         game.launch("MainMenu");
         game.frames(1);
         return game.click("PLAY");
     }},
    {"GAMEPLAY_opening",
     [](wh::PlayDriver& game) {
         game.engine().prefs().set_int(wh::keys::CurrentLevelGameplay, 2);
         game.launch("GAMEPLAY");
         return true;
     }},
    {"GAMEPLAY_driving",
     [](wh::PlayDriver& game) {
         launch_level(game, "GAMEPLAY", wh::keys::CurrentLevelGameplay, 1);
         return game.click("SKIP") && click_when(game, "engine", 2) && hold_truck_input(game);
     }},
    {"AnimalFood_on_foot",
     [](wh::PlayDriver& game) {
         launch_level(game, "AnimalFood", wh::keys::CurrentLevelGameplay1, 0);
         if (!skip_to_instruction(game) || !game.click("@Start driving")) return false;
         game.frames(1);  // the walk to the truck begins
         auto* walker = running<wh::Walker>(game.engine());
         if (walker == nullptr) return false;
         walker->throttle = 1.0f;
         walker->steering = 0.5f;
         return true;
     }},
    {"AnimalFood_driving",
     [](wh::PlayDriver& game) {
         launch_level(game, "AnimalFood", wh::keys::CurrentLevelGameplay1, 1);
         return skip_to_instruction(game) && game.click("ENGINE") && hold_truck_input(game);
     }},
};

void BM_Allocations_Scene(benchmark::State& state)
{
    const SceneCase& scene = scene_cases[state.range(0)];
    wh::PlayDriver game;
    if (!scene.reach(game)) {
        state.SkipWithError((std::string(scene.name) + ": the moment was not reached").c_str());
        return;
    }
    // A second or two to settle, then five counted: the splash's within its seven seconds, as at
    // seven it shows the app-open advert and hands over.
    // What moves (the truck driven, the character walking) shows it moved, as a check that the
    // case measures what it names.
    const wh::SceneObject* mover = nullptr;
    if (auto* walker = running<wh::Walker>(game.engine()))
        mover = &walker->object();
    else if (auto* truck = running<wh::VehicleController>(game.engine()); truck != nullptr && truck->throttle != 0)
        mover = &truck->object();
    const glm::vec3 from = mover != nullptr ? mover->position() : glm::vec3(0.0f);
    // Each frame is also read into the window's frame view, as the window does after every step.
    wh::FrameView view;
    view.set_window({1280.0f, 720.0f});
    count_frames(
        state,
        [&] {
            game.frames(1);
            view.build(game.engine());
        },
        state.range(0) == 0 ? 60 : 120, 300);
    std::string label = std::string(scene.name) + " in " + game.engine().scene_name();
    if (mover != nullptr) {
        char moved[64];
        std::snprintf(moved, sizeof moved, ", %s moved %.0f m", mover->name().c_str(), glm::length(mover->position() - from));
        label += moved;
    }
    state.SetLabel(label);
}
BENCHMARK(BM_Allocations_Scene)
    ->DenseRange(0, std::size(scene_cases) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
