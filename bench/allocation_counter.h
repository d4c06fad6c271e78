#pragma once
// Counts the heap allocations the benchmark program makes: the program replaces the global
// operator new and delete (allocation_counter.cpp), so every `new`, container growth and
// std::function or string that spills to the heap, on any thread, passes through the count.
// Memory taken with malloc directly (SQLite's, for one) is not counted; no per-frame path of
// the engine or the game calls it.
//
// To find where the allocations of a counted stretch come from, run the benchmark under gdb with
// a breakpoint on wh_bench_allocation_seen, which is called for each one while
// AllocationTrace is armed (one line):
//     WH_ALLOC_TRACE=1 gdb -batch -ex 'break wh_bench_allocation_seen' -ex run -ex bt
//         --args build/bench/wh_bench --benchmark_filter=BM_Allocations_Scene/5

#include <cstdint>

namespace wh::bench {

// Allocations made since the program began.
std::uint64_t allocations();

// While one lives (and WH_ALLOC_TRACE is set), each allocation calls wh_bench_allocation_seen.
class AllocationTrace {
public:
    AllocationTrace();
    ~AllocationTrace();
    AllocationTrace(const AllocationTrace&) = delete;
    AllocationTrace& operator=(const AllocationTrace&) = delete;
};

}  // namespace wh::bench
