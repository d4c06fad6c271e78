/*
 * Keeps one table of slots and a list of freed indices, which remove fills and add draws from
 * first.
 */
#include "platform/handle.h"

#include "platform/free_slots.h"

namespace wh {

std::vector<HandleTable::Slot>& HandleTable::table()
{
    static std::vector<Slot> slots;
    return slots;
}

std::vector<std::uint32_t>& HandleTable::free_slots()
{
    static std::vector<std::uint32_t> free;
    return free;
}

Handle HandleTable::add(void* thing)
{
    auto& slots = table();
    auto& free = free_slots();
    const std::uint32_t index = take_slot(slots, free);
    slots[index].thing = thing;
    // Slot 0 first gives {0, 1}; once removed, its next use gives {0, 2}.
    return {index, slots[index].generation};
}

void HandleTable::remove(Handle handle)
{
    auto& slots = table();
    // A second remove of the same handle stops here, so no index is freed twice.
    if (handle.index >= slots.size() || slots[handle.index].generation != handle.generation) return;
    Slot& slot = slots[handle.index];
    slot.thing = nullptr;
    // Generation 0 is the empty handle; skip it when the counter wraps.
    if (++slot.generation == 0) slot.generation = 1;
    free_slots().push_back(handle.index);
}

}  // namespace wh
