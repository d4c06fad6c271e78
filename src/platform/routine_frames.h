#pragma once
// Where routines' coroutine frames live: size-classed free lists on the thread that makes and
// ends them (the game thread), refilled a block at a time and never given back. A routine
// started and ended over and over reuses the same few frames, so the frame loop allocates
// nothing for it, and ending a million routines at once costs a million list pushes, not a
// million calls into the heap allocator. Frames larger than the biggest class, and every frame
// in a build under AddressSanitizer (which must see each frame's use and end), go to the
// global operator new instead.

#include <cstddef>

namespace wh {

class RoutineFrames {
public:
    static void* take(std::size_t size);
    static void give(void* frame, std::size_t size) noexcept;
};

}  // namespace wh
