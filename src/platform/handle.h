#pragma once
// Generation-checked handles for things that can die: scene objects and components.
//
// A handle names a slot of one program-wide table and the generation the slot had when the
// thing was registered. Removing a thing bumps its slot's generation, so every handle to it goes
// stale at once and resolves to nothing; a reused slot never answers to an old handle. The table
// is never reset, not even between engines, so a handle kept in a static across a fresh engine
// (a test starting over) is stale, never wrong.

#include <cstdint>
#include <vector>

namespace wh {

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: the empty handle

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(Handle, Handle) = default;
};

class HandleTable {
public:
    static Handle add(void* thing);
    static void remove(Handle handle);
    // The registered thing, or nullptr when the handle is empty or stale.
    static void* resolve(Handle handle)
    {
        auto& slots = table();
        if (handle.index >= slots.size()) return nullptr;
        const Slot& slot = slots[handle.index];
        return slot.generation == handle.generation ? slot.thing : nullptr;
    }

private:
    struct Slot {
        void* thing = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& table();
    static std::vector<std::uint32_t>& free_slots();
};

}  // namespace wh
