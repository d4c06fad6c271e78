#pragma once
// Keeps the running routines and resumes those whose wait has ended.
//
// Design notes. Routines live in slots with generations, so an id held by a component after its
// routine has ended simply resolves to nothing. Waits sit in two min-heaps, one per clock, keyed
// by (due time, request order) (TimerQueue, which also keeps a wait from ending in the frame
// that asked for it): a frame's routine phase takes out only what is due, so thousands of
// waiting routines cost nothing until they wake. A stopped routine's wait stays queued and is
// skipped when it comes due, or swept out with the rest once such waits outnumber the running
// routines. Stopping a routine frees its frame at once, unless the routine is the one running
// (it stopped its own object), in which case it is freed as soon as its step returns.

#include <cstdint>
#include <vector>

#include "platform/routine.h"
#include "platform/timer_queue.h"

namespace wh {

class Component;
class Engine;

struct RoutineId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step now, owned by `owner`.
    void start(Routine routine, Component& owner);
    // Resumes every routine whose wait has ended, in order of due time.
    void resume_due();

    // Stops the routines `component` owns; with `built_too`, also those it built.
    void stop_for(Component& component, bool built_too);
    void stop_all();

    std::size_t running_count() const { return live_; }

private:
    struct Slot {
        Routine::Handle_t coroutine;
        Component* owner = nullptr;
        Handle owner_handle;
        std::uint32_t generation = 1;
        bool running = false;
        bool stop_requested = false;
    };
    Slot* find(RoutineId id);
    void step(RoutineId id);
    void schedule(RoutineId id, const WaitRequest& wait);
    void free_slot(std::uint32_t index);
    // Stops a live routine: frees it now, or after its step when it is the one running.
    void stop(std::uint32_t index);
    void resume_from(TimerQueue<RoutineId>& waits, double now);

    static constexpr std::size_t stale_slack = 64;

    Engine& engine_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    TimerQueue<RoutineId> game_waits_;
    TimerQueue<RoutineId> real_waits_;
    std::size_t live_ = 0;
    std::size_t stale_waits_ = 0;  // queued waits of routines stopped while they waited
};

}  // namespace wh
