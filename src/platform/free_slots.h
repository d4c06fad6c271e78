#pragma once
// The slot tables behind handles, routines, delayed calls and physics proxies reuse a freed slot
// before they grow, so that indices stay small and a slot's generation counts its reuses.

#include <cstdint>
#include <vector>

namespace wh {

// A slot to fill: the last one freed, else a new default-made one at the end. The caller resets
// what it needs; a reused slot keeps whatever it held (a generation, for instance).
template <class Slot>
std::uint32_t take_slot(std::vector<Slot>& slots, std::vector<std::uint32_t>& free)
{
    if (free.empty()) {
        slots.emplace_back();
        return static_cast<std::uint32_t>(slots.size() - 1);
    }
    const std::uint32_t index = free.back();
    free.pop_back();
    return index;
}

}  // namespace wh
