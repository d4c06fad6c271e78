#pragma once
// The peer comparison's busy scene, rebuilt on this engine: the workload description shared
// beside the peer's project (scene objects switched on and off by timed routines, per-frame
// components, delayed calls by name with half of them cancelled, a game speed switched between
// 1 and a high value). Both the benchmark and the stand-alone program that bench/peer.sh runs
// against the peer build it from here, so the two measure the same scene.
//
// Mapping. The peer's leaf objects, groups and per-frame components are scene objects and
// components here; its coroutines are routines, all owned by one component on an object that is
// never switched (switching a leaf must not stop them); its timers with a connected method are
// delayed calls by name, and cancelling by name takes them out at once (the peer leaves them
// inert in its timer list). The frame controller is built first, so it runs first in the update
// phase; it sets the next frame's game speed and issues and cancels the frame's calls.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wh {
class Engine;
class SceneObject;
}

namespace wh::bench {

struct PeerParams {
    int objects = 2000;          // O: leaf objects, a hundred to a group
    int updaters = 200;          // U: components with a per-frame update
    int routines = 500;          // R: timed routines, each switching its leaf
    int calls_per_second = 100;  // D: delayed calls issued per 60 frames
    int frames = 36000;          // F
    int call_targets = 100;      // NI
    int scale_high = 30;         // TS_HI: the fast game speed
    int scale_period = 600;      // TS_PERIOD: frames per game-speed phase

    // One `KEY=VALUE` argument as the peer's harness spells them (O U R D F NI TS_HI
    // TS_PERIOD); a leading "--" is allowed. False for an unknown key or a bad value.
    bool set(std::string_view argument);
    // The empty variant: the frame controller alone.
    void make_empty() { objects = updaters = routines = calls_per_second = 0; }
};

// What the run did, named as the peer's harness names it.
struct PeerCounters {
    std::uint64_t frames = 0;
    std::uint64_t frames_fast = 0;  // frames at the high game speed
    double game_time_s = 0;
    std::uint64_t comp_fired = 0;  // threshold crossings of the per-frame components
    std::uint64_t routine_wakes = 0;
    std::uint64_t calls_scheduled = 0;
    std::uint64_t calls_to_fire = 0;    // "bonus"
    std::uint64_t calls_to_cancel = 0;  // "hint"
    std::uint64_t calls_fired = 0;
    std::uint64_t calls_fired_cancelled = 0;  // a "hint" that fired: must stay 0
    std::uint64_t calls_cancelled = 0;
    std::uint64_t calls_pending_end = 0;
    std::uint64_t calls_pending_to_cancel_end = 0;
    std::uint64_t objects_visible_end = 0;  // leaves active at the end
    std::uint64_t physics_steps = 0;        // this engine's fixed steps of game time

    // "key=value ..." in the peer's BENCH line order.
    std::string line() const;
};

class FrameController;
class Toggler;

// The scene on a fresh engine of its own (on a temporary data folder), built and ready for frame 0.
class PeerWorkload {
public:
    explicit PeerWorkload(const PeerParams& params);
    ~PeerWorkload();
    PeerWorkload(const PeerWorkload&) = delete;
    PeerWorkload& operator=(const PeerWorkload&) = delete;

    // One frame of 1/60 s.
    void frame();
    Engine& engine() { return *engine_; }
    const PeerParams& params() const { return params_; }
    PeerCounters counters() const;

private:
    struct Folder;
    PeerParams params_;
    std::unique_ptr<Folder> folder_;  // before the engine, which keeps its store in it
    std::unique_ptr<Engine> engine_;
    FrameController* controller_ = nullptr;
    Toggler* toggler_ = nullptr;
    std::vector<SceneObject*> leaves_;
    std::uint64_t crossings_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t frames_fast_ = 0;
};

}  // namespace wh::bench
