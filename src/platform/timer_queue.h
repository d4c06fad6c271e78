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
// Data. Each entry's place in the order is one 128-bit key, the due time's bits made to sort as
// the time does, then the request order, so that a comparison is one integer comparison. Entries
// due within the next `ring_size` slots of 1/32 s (8 s) sit unsorted in a ring of buckets, one
// per slot; later ones wait in a min-heap and move into the ring as it comes within reach. A
// pass walks the buckets up to the clock: each bucket's entries are few, sorted on the spot, and
// run in order, and as slots cover disjoint stretches of time, bucket after bucket is the order
// of the whole. So pushing costs a bucket's append and taking out a share of a small sort,
// whatever the number waiting, where a heap pays two sifts of log n for each entry (the routine
// phase of a busy frame wakes a hundred routines and re-arms each). The slot width is a power of
// two, so slot numbers are exact and follow the due times exactly. An owner that drops entries
// early (a cancelled delayed call) leaves them queued and skips them when they come out;
// remove_if sweeps them in one pass when they pile up.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/std_compat.h"  // std::bit_cast

namespace wh {

template <class T>
class TimerQueue {
public:
    static constexpr double due_tolerance = 1e-7;

    // Queues `item`, due at `due` on the owner's clock, asked for in frame `asked_in_frame`.
    void push(double due, std::uint64_t asked_in_frame, T item)
    {
        Entry entry{key_of(due, order_++), asked_in_frame, std::move(item)};
        ++size_;
        const std::int64_t slot = slot_of(due);
        // Due in the pass under way (its asker's frame is over, its time has come): it leaves in
        // this pass, among the current bucket's entries or with its own bucket's, in order.
        if (passing_ && asked_in_frame < pass_frame_ && entry.key <= pass_limit_ && slot <= base_) {
            const auto from = batch_.begin() + static_cast<std::ptrdiff_t>(batch_next_);
            batch_.insert(std::upper_bound(from, batch_.end(), entry.key, [](Key k, const Entry& e) { return k < e.key; }),
                          std::move(entry));
            return;
        }
        place(std::move(entry), slot);
    }

    // Takes out every entry due at `now` that was asked for before `frame`, in order, and calls
    // `run(item)` with each; an entry is off the queue before its run begins. Entries that `run`
    // queues are asked for in `frame`, so they wait for a later pass. If `run` throws, the
    // exception leaves the pass and every entry not yet run stays queued. Not reentrant: `run`
    // must not start another pass of the same queue.
    template <class Run>
    void run_due(double now, std::uint64_t frame, Run&& run)
    {
        if (size_ == 0) return;
        const double limit_time = now + due_tolerance;
        const std::int64_t limit_slot = slot_of(limit_time);
        passing_ = true;
        pass_limit_ = key_of(limit_time, ~std::uint64_t{0});
        pass_frame_ = frame;
        // However the pass ends, what it took out and did not run goes back.
        struct EndPass {
            TimerQueue& queue;
            ~EndPass()
            {
                for (std::size_t i = queue.batch_next_; i < queue.batch_.size(); ++i)
                    queue.place(std::move(queue.batch_[i]), queue.base_);
                queue.batch_.clear();
                queue.batch_next_ = 0;
                for (Entry& e : queue.held_) {
                    const std::int64_t slot = slot_of(due_of(e.key));
                    queue.place(std::move(e), slot);
                }
                queue.held_.clear();
                queue.passing_ = false;
            }
        } end_pass{*this};
        for (;;) {
            pull_far();
            if (in_ring_ == 0) {
                // Nothing within reach: the ring jumps to the far heap's first entry.
                if (far_.empty()) break;
                const std::int64_t first = slot_of(due_of(far_.front().key));
                if (first > limit_slot) break;
                base_ = first;
                continue;
            }
            if (base_ >= limit_slot) {
                // The bucket the clock is in (or, were a clock to go back, the first one, which
                // holds whatever is earlier than the ring): the rest is not due.
                take_bucket(frame, run);
                break;
            }
            take_bucket(frame, run);
            ++base_;  // the bucket is empty: the ring moves on
        }
    }

    // Drops every entry whose item `stale` says is no longer wanted; the rest keep their order.
    // Returns how many went.
    template <class Stale>
    std::size_t remove_if(Stale&& stale)
    {
        const auto gone = [&](const Entry& e) { return stale(e.item); };
        // The ring's lists are built again, in one run through the pool in memory order: a
        // bucket's order does not matter (it is sorted when it comes due).
        std::size_t removed = 0;
        std::fill(heads_.begin(), heads_.end(), none);
        free_ = none;
        for (std::uint32_t node = static_cast<std::uint32_t>(nodes_.size()); node-- > 0;) {
            Node& n = nodes_[node];
            if (n.live && gone(n.entry)) {
                free_node(node);
                --in_ring_;
                ++removed;
            } else if (n.live) {
                const std::int64_t slot = slot_of(due_of(n.entry.key));
                std::uint32_t& first = head(slot < base_ ? base_ : slot);
                n.next = first;
                first = node;
            } else {
                n.next = free_;
                free_ = node;
            }
        }
        const std::size_t far_removed = std::erase_if(far_, gone);
        if (far_removed != 0) std::make_heap(far_.begin(), far_.end(), later);
        removed += far_removed;
        if (passing_) {  // the current bucket's entries not yet run, and those held, are queued still
            const auto first = batch_.begin() + static_cast<std::ptrdiff_t>(batch_next_);
            const auto kept = std::remove_if(first, batch_.end(), gone);
            removed += static_cast<std::size_t>(batch_.end() - kept);
            batch_.erase(kept, batch_.end());
            removed += std::erase_if(held_, gone);
        }
        size_ -= removed;
        return removed;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Not during a pass.
    void clear()
    {
        std::fill(heads_.begin(), heads_.end(), none);
        nodes_.clear();
        free_ = none;
        far_.clear();
        size_ = held_.size() + (batch_.size() - batch_next_);
        in_ring_ = 0;
    }

private:
    __extension__ using Key = unsigned __int128;

    static constexpr double slots_per_second = 32;  // a power of two: slot numbers are exact
    static constexpr std::int64_t ring_size = 256;  // 8 s of slots; a power of two

    struct Entry {
        Key key;  // due time, then request order
        std::uint64_t asked_in_frame;
        T item;
    };
    // The far heap's comparison: the earliest entry at the front.
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const { return a.key > b.key; }
    };
    static constexpr Later later{};

    // The due time's bits, flipped so that they sort as the time does (-0 as 0), above the
    // request order. Times are never NaN: they are clocks plus waits clamped to 0 and above.
    static Key key_of(double due, std::uint64_t order)
    {
        const auto bits = std::bit_cast<std::uint64_t>(due + 0.0);
        const std::uint64_t sortable = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
        return (static_cast<Key>(sortable) << 64) | order;
    }
    static double due_of(Key key)
    {
        const auto sortable = static_cast<std::uint64_t>(key >> 64);
        return std::bit_cast<double>((sortable >> 63) != 0 ? sortable & ~(std::uint64_t{1} << 63) : ~sortable);
    }
    // The 1/32 s slot of a time, rounded down; held far inside the int64 range.
    static std::int64_t slot_of(double due)
    {
        const double s = due * slots_per_second;
        if (!(s > -4e18)) return static_cast<std::int64_t>(-4e18);
        if (!(s < 4e18)) return static_cast<std::int64_t>(4e18);
        auto slot = static_cast<std::int64_t>(s);
        if (static_cast<double>(slot) > s) --slot;
        return slot;
    }

    static constexpr std::uint32_t none = 0xffffffffu;

    std::uint32_t& head(std::int64_t slot) { return heads_[static_cast<std::size_t>(slot & (ring_size - 1))]; }

    void free_node(std::uint32_t node)
    {
        Node& n = nodes_[node];
        n.entry.item = T{};  // what the item holds goes now
        n.live = false;
        n.next = free_;
        free_ = node;
    }

    // Into its bucket, or the far heap when the ring does not reach it yet. An entry due before
    // the ring's first slot goes in that bucket: it is earlier than all the rest there.
    void place(Entry entry, std::int64_t slot)
    {
        if (slot < base_) slot = base_;
        if (slot - base_ >= ring_size) {
            far_.push_back(std::move(entry));
            std::push_heap(far_.begin(), far_.end(), later);
            return;
        }
        if (heads_.empty()) heads_.assign(static_cast<std::size_t>(ring_size), none);
        std::uint32_t node = free_;
        if (node != none) {
            free_ = nodes_[node].next;
            nodes_[node].entry = std::move(entry);
            nodes_[node].live = true;
        } else {
            node = static_cast<std::uint32_t>(nodes_.size());
            nodes_.push_back({std::move(entry), none, true});
        }
        std::uint32_t& first = head(slot);
        nodes_[node].next = first;
        first = node;
        ++in_ring_;
    }

    // Far entries that the ring now reaches go into their buckets.
    void pull_far()
    {
        while (!far_.empty() && slot_of(due_of(far_.front().key)) - base_ < ring_size) {
            std::pop_heap(far_.begin(), far_.end(), later);
            Entry entry = std::move(far_.back());
            far_.pop_back();
            const std::int64_t slot = slot_of(due_of(entry.key));
            place(std::move(entry), slot);
        }
    }

    // Runs the due entries of bucket base_ in order; those asked for in the pass's frame are
    // held for a later pass. Entries queued into the bucket while it runs are looked at too.
    template <class Run>
    void take_bucket(std::uint64_t frame, Run& run)
    {
        while (head(base_) != none) {
            for (std::uint32_t* link = &head(base_); *link != none;) {
                const std::uint32_t node = *link;
                Entry& e = nodes_[node].entry;
                if (e.key > pass_limit_) {  // not due yet: it stays
                    link = &nodes_[node].next;
                    continue;
                }
                if (e.asked_in_frame >= frame)
                    held_.push_back(std::move(e));
                else
                    batch_.push_back(std::move(e));
                *link = nodes_[node].next;
                free_node(node);
                --in_ring_;
            }
            if (batch_.empty()) return;  // what is left is not due yet
            sort_batch();
            while (batch_next_ < batch_.size()) {
                Entry e = std::move(batch_[batch_next_++]);
                --size_;
                run(e.item);
            }
            batch_.clear();
            batch_next_ = 0;
        }
    }

    void sort_batch()
    {
        if (batch_.size() > 16) {
            std::sort(batch_.begin(), batch_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
            return;
        }
        for (std::size_t i = 1; i < batch_.size(); ++i) {
            Entry e = std::move(batch_[i]);
            std::size_t j = i;
            for (; j > 0 && e.key < batch_[j - 1].key; --j) batch_[j] = std::move(batch_[j - 1]);
            batch_[j] = std::move(e);
        }
    }

    // The ring: each bucket a list through the node pool, whose nodes are reused, so that a
    // steady flow of entries allocates nothing once the pool has grown to the most ever queued.
    struct Node {
        Entry entry;
        std::uint32_t next;  // in its bucket's list, or the free list
        bool live;
    };
    std::vector<std::uint32_t> heads_;  // per slot; made at the first push, so an idle queue holds nothing
    std::vector<Node> nodes_;
    std::uint32_t free_ = none;
    std::int64_t base_ = 0;  // the ring's first slot: no entry queued in it is due earlier
    std::size_t in_ring_ = 0;
    std::vector<Entry> far_;  // min-heap: entries ring_size slots or more past base_
    std::size_t size_ = 0;
    std::uint64_t order_ = 0;

    // The pass under way.
    bool passing_ = false;
    Key pass_limit_ = 0;
    std::uint64_t pass_frame_ = 0;
    std::vector<Entry> batch_;  // the current bucket's due entries, in order; run up to batch_next_
    std::size_t batch_next_ = 0;
    std::vector<Entry> held_;  // due but asked for in the pass's frame
};

}  // namespace wh
