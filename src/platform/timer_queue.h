#pragma once
// The one due-time queue behind everything the frame loop runs later: routine waits, delayed
// calls, and the answers and events of the simulated outside world (ad network, consent).
//
// Rule. Entries leave in order of (due time, request order). An entry is due once the clock is
// within `due_tolerance` of its due time: the tolerance absorbs the rounding of frame times
// summed frame by frame, so a 1 s wait at 60 frames per second ends on the 60th frame, not the
// 61st. Nothing leaves in the frame that asked for it: an entry asked for in the frame being run
// (or a later one) stays queued even when its time has come, and leaves at the first pass of a
// later frame. So an answer never arrives inside the call that asked, nor later in that frame,
// and a 0 s wait goes on at the next frame.
//
// Data. A min-heap in one vector: pushing and taking out cost log n, and a pass costs only what
// is due, so thousands of entries waiting cost a frame nothing. An owner that drops entries
// early (a cancelled delayed call) leaves them in the heap and skips them when they come out;
// remove_if sweeps them in one pass when they pile up. Each entry's place in the order is one
// 128-bit key, the due time's bits made to sort as the time does, then the request order: every
// comparison in a sift is one integer comparison, inlined.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace wh {

template <class T>
class TimerQueue {
public:
    static constexpr double due_tolerance = 1e-7;

    // Queues `item`, due at `due` on the owner's clock, asked for in frame `asked_in_frame`.
    void push(double due, std::uint64_t asked_in_frame, T item)
    {
        heap_.push_back({key_of(due, order_++), asked_in_frame, std::move(item)});
        std::push_heap(heap_.begin(), heap_.end(), later);
    }

    // Takes out every entry due at `now` that was asked for before `frame`, in order, and calls
    // `run(item)` with each; an entry is off the queue before its run begins. Entries that `run`
    // queues are asked for in `frame`, so they wait for a later pass. If `run` throws, the
    // exception leaves the pass and every entry not yet run stays queued. Not reentrant: `run`
    // must not start another pass of the same queue.
    template <class Run>
    void run_due(double now, std::uint64_t frame, Run&& run)
    {
        struct PutBack {
            TimerQueue& queue;
            ~PutBack()
            {
                for (Entry& e : queue.held_) {
                    queue.heap_.push_back(std::move(e));
                    std::push_heap(queue.heap_.begin(), queue.heap_.end(), later);
                }
                queue.held_.clear();
            }
        } put_back{*this};
        const Key last_due = key_of(now + due_tolerance, ~std::uint64_t{0});
        while (!heap_.empty() && heap_.front().key <= last_due) {
            std::pop_heap(heap_.begin(), heap_.end(), later);
            Entry entry = std::move(heap_.back());
            heap_.pop_back();
            if (entry.asked_in_frame >= frame) {
                held_.push_back(std::move(entry));
                continue;
            }
            run(entry.item);
        }
    }

    // Drops every entry whose item `stale` says is no longer wanted; the rest keep their order.
    // Returns how many went.
    template <class Stale>
    std::size_t remove_if(Stale&& stale)
    {
        const std::size_t before = heap_.size();
        std::erase_if(heap_, [&](const Entry& e) { return stale(e.item); });
        std::make_heap(heap_.begin(), heap_.end(), later);
        return before - heap_.size();
    }

    std::size_t size() const { return heap_.size(); }
    bool empty() const { return heap_.empty(); }
    void clear() { heap_.clear(); }

private:
    __extension__ using Key = unsigned __int128;

    // The due time's bits, flipped so that they sort as the time does (-0 as 0), above the
    // request order. Times are never NaN: they are clocks plus waits clamped to 0 and above.
    static Key key_of(double due, std::uint64_t order)
    {
        const auto bits = std::bit_cast<std::uint64_t>(due + 0.0);
        const std::uint64_t sortable = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
        return (static_cast<Key>(sortable) << 64) | order;
    }

    struct Entry {
        Key key;  // due time, then request order
        std::uint64_t asked_in_frame;
        T item;
    };
    // The heap's comparison: the earliest entry sits at the front. A function object, not a
    // function: the heap algorithms are instantiated for its type and inline the comparison,
    // where a function pointer would be called at every step of every sift.
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const { return a.key > b.key; }
    };
    static constexpr Later later{};

    std::vector<Entry> heap_;
    std::vector<Entry> held_;  // due during a pass but asked for in its frame
    std::uint64_t order_ = 0;
};

}  // namespace wh
