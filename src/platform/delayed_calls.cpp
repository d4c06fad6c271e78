#include "platform/delayed_calls.h"

#include <algorithm>

#include "platform/engine.h"

namespace wh {

namespace {
constexpr double due_tolerance = 1e-7;  // as for routine waits

template <class Call>
bool later(const Call& a, const Call& b)
{
    return a.at != b.at ? a.at > b.at : a.order > b.order;
}
}  // namespace

void DelayedCalls::schedule(Component& target, std::string_view name, double seconds)
{
    heap_.push_back({engine_.game_time() + std::max(0.0, seconds), order_++, engine_.frame_count(),
                     target.handle(), std::string(name)});
    std::push_heap(heap_.begin(), heap_.end(), later<Call>);
}

void DelayedCalls::cancel(const Component& target, std::string_view name)
{
    for (auto* calls : {&heap_, &set_aside_})
        for (Call& call : *calls)
            if (call.target == target.handle() && call.name == name) call.cancelled = true;
}

std::size_t DelayedCalls::pending(const Component& target, std::string_view name) const
{
    return static_cast<std::size_t>(std::count_if(heap_.begin(), heap_.end(), [&](const Call& c) {
        return !c.cancelled && c.target == target.handle() && c.name == name;
    }));
}

void DelayedCalls::fire_due()
{
    const double now = engine_.game_time();
    const std::uint64_t frame = engine_.frame_count();
    while (!heap_.empty() && heap_.front().at <= now + due_tolerance) {
        std::pop_heap(heap_.begin(), heap_.end(), later<Call>);
        Call call = std::move(heap_.back());
        heap_.pop_back();
        if (call.cancelled) continue;
        auto* target = static_cast<Component*>(HandleTable::resolve(call.target));
        if (target == nullptr) continue;  // destroyed with its component
        if (call.asked_in_frame == frame) {
            set_aside_.push_back(std::move(call));
            continue;
        }
        engine_.guard(*target, call.name, [&] {
            if (!target->call_handler(call.name, std::nullopt))
                throw ContentError(std::string(target->type_name()) + " has no operation \"" + call.name +
                                   "\"");
        });
    }
    for (Call& call : set_aside_) {
        heap_.push_back(std::move(call));
        std::push_heap(heap_.begin(), heap_.end(), later<Call>);
    }
    set_aside_.clear();
}

}  // namespace wh
