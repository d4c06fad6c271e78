// The program's global operator new and delete: each allocation is counted, then served by
// malloc.

#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Where gdb stops for each allocation of a traced stretch (allocation_counter.h).
extern "C" __attribute__((noinline)) void wh_bench_allocation_seen() { asm volatile(""); }

namespace {

// Constant-initialised, so allocations made while other globals are still being constructed are
// counted too.
std::atomic<std::uint64_t> count{0};
std::atomic<bool> tracing{false};
// Read once at start-up. Being set is what counts, so WH_ALLOC_TRACE=0 turns tracing on as well.
const bool trace_wanted = std::getenv("WH_ALLOC_TRACE") != nullptr;

void counted()
{
    count.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed)) wh_bench_allocation_seen();
}

void* take(std::size_t size)
{
    counted();
    // malloc may answer a request for zero bytes with null, which would pass for failure here, so
    // one byte is asked for.
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}

void* take_aligned(std::size_t size, std::align_val_t align)
{
    counted();
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment, so the size is rounded up: 100 bytes at 64
    // become 163 / 64 * 64 = 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace wh::bench {

std::uint64_t allocations() { return count.load(std::memory_order_relaxed); }

// One flag without a depth: the first trace to end disarms it for any other still alive.
AllocationTrace::AllocationTrace() { tracing = trace_wanted; }
AllocationTrace::~AllocationTrace() { tracing = false; }

}  // namespace wh::bench

void* operator new(std::size_t size) { return take(size); }
void* operator new[](std::size_t size) { return take(size); }
// Bypasses take(), whose throw would end the program inside a noexcept function; malloc's null is
// handed back instead.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    counted();
    return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    counted();
    return std::malloc(size != 0 ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return take_aligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return take_aligned(size, align); }

// Frees leave the count alone. free() takes back blocks from malloc and aligned_alloc alike, so
// these forms can ignore size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
