#pragma once
// Delayed calls by name: a component's own operation, called after some seconds of game time.
//
// Calls fire in the frame's delayed-call phase in order of (due time, request order), never in
// the frame that asked for them (TimerQueue). Cancelling by name and destroying the target both
// take the calls out at once, so what is pending is exactly what will fire.
//
// Design notes. Each pending call sits in a slot with a generation; the queue holds only slot
// ids. The calls of one target and name are chained through their slots, found through an index
// by target handle, so cancelling costs what it cancels, not what is pending. A cancelled call's
// id stays in the queue and is skipped when it comes out (its slot's generation has moved on);
// once such ids outnumber the live ones the queue is swept, so they never pile up. A target's
// chains stay when they empty, until the target is destroyed, and slots are reused: calls asked
// for and cancelled frame after frame allocate nothing once the tables have grown.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/handle.h"
#include "platform/timer_queue.h"

namespace wh {

class Component;
class Engine;

class DelayedCalls {
public:
    explicit DelayedCalls(Engine& engine) : engine_(engine) {}

    void schedule(Component& target, std::string_view name, double seconds);
    // Takes out every pending call of `name` on `target`.
    void cancel(const Component& target, std::string_view name);
    // Takes out every pending call on `target` (it is being destroyed).
    void cancel_all(const Component& target);
    // Pending calls of `name` on `target`.
    std::size_t pending(const Component& target, std::string_view name) const;
    // Pending calls, all targets.
    std::size_t size() const { return live_; }
    void fire_due();
    void clear();

private:
    static constexpr std::uint32_t none = 0xffffffffu;

    struct Slot {
        std::string name;
        Handle target;
        std::uint32_t generation = 1;
        // The other pending calls of the same target and name.
        std::uint32_t prev = none;
        std::uint32_t next = none;
        bool live = false;
    };
    struct Id {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    // One target's pending calls of one name: the chain's first slot and its length.
    struct Chain {
        std::string name;
        std::uint32_t head = none;
        std::uint32_t length = 0;
    };
    using Chains = std::vector<Chain>;  // one per name; a target has few

    static std::uint64_t key(Handle h) { return (static_cast<std::uint64_t>(h.index) << 32) | h.generation; }
    Chain* find_chain(Handle target, std::string_view name);
    const Chain* find_chain(Handle target, std::string_view name) const;
    // Unlinks a live slot from its chain and frees it.
    void take_out(std::uint32_t slot);
    void free_slot(std::uint32_t slot);
    void sweep_if_stale();

    Engine& engine_;
    TimerQueue<Id> queue_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::unordered_map<std::uint64_t, Chains> by_target_;
    std::string firing_name_;  // the name of the call being fired
    std::size_t live_ = 0;
};

}  // namespace wh
