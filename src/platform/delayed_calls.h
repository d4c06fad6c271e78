#pragma once
// Delayed calls by name: a component's own operation, called after some seconds of game time.
//
// Pending calls sit in a min-heap keyed by (due time, request order) and fire in that order in the
// frame's delayed-call phase, never in the frame that asked for them. Cancelling by name marks
// the calls and leaves them in the heap; a destroyed component's calls resolve to nothing and are
// dropped when they come due.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"

namespace wh {

class Component;
class Engine;

class DelayedCalls {
public:
    explicit DelayedCalls(Engine& engine) : engine_(engine) {}

    void schedule(Component& target, std::string_view name, double seconds);
    void cancel(const Component& target, std::string_view name);
    // Pending (not cancelled, target alive) calls of `name` on `target`.
    std::size_t pending(const Component& target, std::string_view name) const;
    void fire_due();
    void clear() { heap_.clear(); }

private:
    struct Call {
        double at;
        std::uint64_t order;
        std::uint64_t asked_in_frame;
        Handle target;
        std::string name;
        bool cancelled = false;
    };

    Engine& engine_;
    std::vector<Call> heap_;
    std::vector<Call> set_aside_;
    std::uint64_t order_ = 0;
};

}  // namespace wh
