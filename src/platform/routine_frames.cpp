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

// Trivially destructible, so nothing of it ends before the last frame does; the blocks stay
// reachable through it for the program's life.
struct Pool {
    FreeFrame* free[classes];
};
thread_local Pool pool{};

std::size_t class_of(std::size_t size) { return (size + granule - 1) / granule - 1; }

void refill(std::size_t c)
{
    const std::size_t frame = (c + 1) * granule;
    auto* block = static_cast<char*>(::operator new(block_bytes));
    // Carved back to front, so the list hands frames out in address order.
    for (std::size_t at = (block_bytes / frame) * frame; at >= frame; at -= frame) {
        auto* f = reinterpret_cast<FreeFrame*>(block + at - frame);
        f->next = pool.free[c];
        pool.free[c] = f;
    }
}

}  // namespace

void* RoutineFrames::take(std::size_t size)
{
    if (!pooled || size == 0 || size > classes * granule) return ::operator new(size);
    const std::size_t c = class_of(size);
    if (pool.free[c] == nullptr) refill(c);
    FreeFrame* f = pool.free[c];
    pool.free[c] = f->next;
    return f;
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
