#include "platform/routine_frames.h"

#include <new>

namespace wh {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool pooled = false;
#else
constexpr bool pooled = true;
#endif

constexpr std::size_t granule = 32;          // classes are multiples of this
constexpr std::size_t classes = 16;          // up to 512 bytes
constexpr std::size_t block_bytes = 64 * 1024;

struct FreeFrame {
    FreeFrame* next;
};

// Per class: the frames given back, and the untouched rest of the newest block, cut from the
// front as needed (so a block's memory is touched only as far as it is used). Trivially
// destructible, so nothing of it ends before the last frame does; the blocks stay reachable
// through it for the program's life.
struct Pool {
    FreeFrame* free[classes];
    char* next[classes];
    char* end[classes];
};
thread_local Pool pool{};

std::size_t class_of(std::size_t size) { return (size + granule - 1) / granule - 1; }

}  // namespace

void* RoutineFrames::take(std::size_t size)
{
    if (!pooled || size == 0 || size > classes * granule) return ::operator new(size);
    const std::size_t c = class_of(size);
    if (FreeFrame* f = pool.free[c]) {
        pool.free[c] = f->next;
        return f;
    }
    const std::size_t frame = (c + 1) * granule;
    if (pool.next[c] == nullptr || static_cast<std::size_t>(pool.end[c] - pool.next[c]) < frame) {
        pool.next[c] = static_cast<char*>(::operator new(block_bytes));
        pool.end[c] = pool.next[c] + block_bytes;
    }
    void* cut = pool.next[c];
    pool.next[c] += frame;
    return cut;
}

void RoutineFrames::give(void* frame, std::size_t size) noexcept
{
    if (!pooled || size == 0 || size > classes * granule) {
        ::operator delete(frame);
        return;
    }
    const std::size_t c = class_of(size);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = pool.free[c];
    pool.free[c] = f;
}

}  // namespace wh
