#include "platform/delayed_calls.h"

#include <algorithm>
#include <utility>

#include "platform/engine.h"
#include "platform/free_slots.h"

namespace wh {

namespace {
// Sweep cancelled ids out of the queue once they are this many more than the live ones; the
// slack keeps a small queue from being swept over and over.
constexpr std::size_t sweep_slack = 64;
}  // namespace

const DelayedCalls::Chain* DelayedCalls::find_chain(Handle target, std::string_view name) const
{
    auto it = by_target_.find(key(target));
    if (it == by_target_.end()) return nullptr;
    for (const Chain& chain : it->second)
        if (chain.name == name) return &chain;
    return nullptr;
}

DelayedCalls::Chain* DelayedCalls::find_chain(Handle target, std::string_view name)
{
    return const_cast<Chain*>(std::as_const(*this).find_chain(target, name));
}

void DelayedCalls::schedule(Component& target, std::string_view name, double seconds)
{
    const std::uint32_t index = take_slot(slots_, free_);
    const Handle handle = target.handle();
    Chain* chain = find_chain(handle, name);
    if (chain == nullptr) chain = &by_target_[key(handle)].emplace_back(Chain{std::string(name)});

    Slot& slot = slots_[index];
    slot.name.assign(name);
    slot.target = handle;
    slot.prev = none;
    slot.next = chain->head;
    slot.live = true;
    if (chain->head != none) slots_[chain->head].prev = index;
    chain->head = index;
    ++chain->length;
    ++live_;
    queue_.push(engine_.game_time() + std::max(0.0, seconds), engine_.frame_count(), Id{index, slot.generation});
}

void DelayedCalls::free_slot(std::uint32_t index)
{
    Slot& slot = slots_[index];
    slot.live = false;
    slot.name.clear();
    slot.target = {};
    slot.prev = slot.next = none;
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(index);
    --live_;
}

void DelayedCalls::take_out(std::uint32_t index)
{
    Slot& slot = slots_[index];
    auto it = by_target_.find(key(slot.target));
    if (it != by_target_.end()) {
        Chains& chains = it->second;
        auto chain = std::find_if(chains.begin(), chains.end(), [&](const Chain& c) { return c.name == slot.name; });
        if (chain != chains.end()) {
            if (slot.prev != none) slots_[slot.prev].next = slot.next;
            if (slot.next != none) slots_[slot.next].prev = slot.prev;
            if (chain->head == index) chain->head = slot.next;
            --chain->length;  // an empty chain stays for the target's next call of the name
        }
    }
    free_slot(index);
}

void DelayedCalls::cancel(const Component& target, std::string_view name)
{
    auto it = by_target_.find(key(target.handle()));
    if (it == by_target_.end()) return;
    Chains& chains = it->second;
    auto chain = std::find_if(chains.begin(), chains.end(), [&](const Chain& c) { return c.name == name; });
    if (chain == chains.end()) return;
    for (std::uint32_t i = chain->head; i != none;) {
        const std::uint32_t next = slots_[i].next;
        free_slot(i);
        i = next;
    }
    // The empty chain stays, so that a name called and cancelled over and over allocates
    // nothing; a target's chains go when it is destroyed.
    chain->head = none;
    chain->length = 0;
    sweep_if_stale();
}

void DelayedCalls::cancel_all(const Component& target)
{
    auto it = by_target_.find(key(target.handle()));
    if (it == by_target_.end()) return;
    for (const Chain& chain : it->second)
        for (std::uint32_t i = chain.head; i != none;) {
            const std::uint32_t next = slots_[i].next;
            free_slot(i);
            i = next;
        }
    by_target_.erase(it);
    sweep_if_stale();
}

void DelayedCalls::sweep_if_stale()
{
    // Every live call has exactly one id in the queue; the rest are cancelled ones.
    if (queue_.size() <= 2 * live_ + sweep_slack) return;
    queue_.remove_if([&](const Id& id) {
        const Slot& slot = slots_[id.slot];
        return !slot.live || slot.generation != id.generation;
    });
}

std::size_t DelayedCalls::pending(const Component& target, std::string_view name) const
{
    const Chain* chain = find_chain(target.handle(), name);
    return chain != nullptr ? chain->length : 0;
}

void DelayedCalls::fire_due()
{
    queue_.run_due(engine_.game_time(), engine_.frame_count(), [&](Id id) {
        const Slot& slot = slots_[id.slot];
        if (!slot.live || slot.generation != id.generation) return;  // cancelled
        auto* target = static_cast<Component*>(HandleTable::resolve(slot.target));
        // The name outlives the slot in a buffer kept between calls (passes do not nest).
        firing_name_.assign(slot.name);
        const std::string_view name = firing_name_;
        // Out before it runs: the operation may ask for, cancel or count calls of its own name.
        take_out(id.slot);
        if (target == nullptr) return;  // destroyed with its component
        engine_.guard(*target, name, [&] {
            if (!target->call_handler(name, std::nullopt))
                throw ContentError(std::string(target->type_name()) + " has no operation \"" + std::string(name) + "\"");
        });
    });
}

void DelayedCalls::clear()
{
    queue_.clear();
    slots_.clear();
    free_.clear();
    by_target_.clear();
    live_ = 0;
}

}  // namespace wh
