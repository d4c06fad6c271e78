// The one due-time queue under routines, delayed calls and the simulated outside world: order by
// due time then request order, the 1e-7 s tolerance, nothing out in the frame that asked, and
// nothing lost when a handler throws or stale entries are swept. The queue's buckets must give
// exactly what one sorted list would: a long random run, with entries queued, swept and thrown
// from inside passes, is checked against the plainest model of the rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/timer_queue.h"

namespace wh {
namespace {

using Names = std::vector<std::string>;

Names run_due(TimerQueue<std::string>& queue, double now, std::uint64_t frame)
{
    Names out;
    queue.run_due(now, frame, [&](const std::string& name) { out.push_back(name); });
    return out;
}

TEST(TimerQueue, OrderToleranceAndTheFrameThatAsked)
{
    TimerQueue<std::string> queue;
    queue.push(1.0, 1, "b");
    queue.push(0.5, 1, "a");
    queue.push(1.0, 1, "c");                 // same due time: after b, asked later
    queue.push(1.0 + 5e-8, 1, "within");     // inside the tolerance
    queue.push(1.0 + 5e-7, 1, "outside");
    queue.push(0.0, 2, "asked in frame 2");  // due long ago, but asked in the frame being run

    EXPECT_EQ(run_due(queue, 1.0, 2), (Names{"a", "b", "c", "within"}));
    EXPECT_EQ(queue.size(), 2u);
    EXPECT_EQ(run_due(queue, 1.0, 3), Names{"asked in frame 2"});
    EXPECT_EQ(run_due(queue, 2.0, 4), Names{"outside"});
    EXPECT_TRUE(queue.empty());
}

TEST(TimerQueue, AThrowingRunLosesNothingAndASweepKeepsTheOrder)
{
    TimerQueue<std::string> queue;
    for (const char* name : {"first", "throws", "third", "fourth"}) queue.push(1.0, 1, name);
    queue.push(0.0, 5, "held");
    Names ran;
    EXPECT_THROW(queue.run_due(2.0, 5,
                               [&](const std::string& name) {
                                   if (name == "throws") throw std::runtime_error("not a content error");
                                   ran.push_back(name);
                               }),
                 std::runtime_error);
    EXPECT_EQ(ran, Names{"first"});
    EXPECT_EQ(queue.size(), 3u) << "the one that threw is gone; the rest, held one included, stay";

    EXPECT_EQ(queue.remove_if([](const std::string& name) { return name == "third"; }), 1u);
    EXPECT_EQ(run_due(queue, 2.0, 6), (Names{"held", "fourth"}));
}

// The rule in its plainest form: every entry in one list, the earliest due one taken each time.
class ModelQueue {
public:
    void push(double due, std::uint64_t asked_in_frame, int item)
    {
        entries_.push_back({due + 0.0, order_++, asked_in_frame, item});
    }
    template <class Run>
    void run_due(double now, std::uint64_t frame, Run&& run)
    {
        for (;;) {
            auto next = entries_.end();
            for (auto e = entries_.begin(); e != entries_.end(); ++e)
                if (e->due <= now + TimerQueue<int>::due_tolerance && e->asked_in_frame < frame &&
                    (next == entries_.end() || e->due < next->due || (e->due == next->due && e->order < next->order)))
                    next = e;
            if (next == entries_.end()) return;
            const int item = next->item;
            entries_.erase(next);
            run(item);
        }
    }
    template <class Stale>
    std::size_t remove_if(Stale&& stale)
    {
        return std::erase_if(entries_, [&](const Entry& e) { return stale(e.item); });
    }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        double due;
        std::uint64_t order;
        std::uint64_t asked_in_frame;
        int item;
    };
    std::vector<Entry> entries_;
    std::uint64_t order_ = 0;
};

// One random session, the same for any queue given the same seed: what ran, pass by pass.
template <class Queue>
std::vector<std::int64_t> session(std::uint32_t seed)
{
    Queue queue;
    std::uint32_t s = seed;
    auto next = [&] { return s = 1664525u * s + 1013904223u; };
    auto unit = [&] { return (next() >> 8) / 16777216.0; };
    std::vector<std::int64_t> trace;
    double now = 0;
    int item = 0;
    // Waits of every kind: none, within the tolerance, a frame or a few, a routine's, past the
    // buckets' reach, and ties.
    auto wait = [&]() -> double {
        switch (next() % 8) {
        case 0: return 0.0;
        case 1: return 5e-8;
        case 2: return 1.0 / 60;
        case 3: return 0.5 + 2.5 * unit();
        case 4: return 10 + 500 * unit();
        case 5: return 0.25;  // the same as others: order decides
        case 6: return 1.0 / 32 * static_cast<double>(next() % 8);  // on slot edges
        default: return 3 * unit();
        }
    };
    for (std::uint64_t frame = 1; frame <= 3000; ++frame) {
        const std::uint32_t step = next() % 100;
        now += step < 70 ? 1.0 / 60 : step < 90 ? 0.5 : step < 97 ? 0.0 : 40 * unit();
        for (std::uint32_t n = next() % 4; n > 0; --n) queue.push(now + wait(), frame, item++);
        try {
            queue.run_due(now, frame, [&](int ran) {
                trace.push_back(ran);
                const std::uint32_t r = next() % 100;
                if (r < 30) queue.push(now + wait(), frame, item++);                // re-armed: a later pass
                if (r >= 30 && r < 35) queue.push(now - 0.01 * unit(), frame - 1, item++);  // due now: this pass
                if (r >= 35 && r < 37) trace.push_back(-1000 - static_cast<std::int64_t>(
                                                                   queue.remove_if([&](int i) { return i % 5 == ran % 5; })));
                if (r == 99) throw std::runtime_error("a handler failed");
            });
        } catch (const std::runtime_error&) {
            trace.push_back(-1);
        }
        if (frame % 100 == 0) trace.push_back(-2000 - static_cast<std::int64_t>(queue.size()));
    }
    return trace;
}

TEST(TimerQueue, BucketsGiveExactlyTheOrderOfOneSortedList)
{
    for (std::uint32_t seed : {1u, 7u, 12345u, 99991u}) {
        const auto expected = session<ModelQueue>(seed);
        const auto got = session<TimerQueue<int>>(seed);
        ASSERT_GT(expected.size(), 1000u);
        const auto [a, b] = std::mismatch(expected.begin(), expected.end(), got.begin(), got.end());
        EXPECT_TRUE(a == expected.end() && b == got.end())
            << "seed " << seed << ": first difference at step " << (a - expected.begin()) << " of "
            << expected.size();
    }
}

}  // namespace
}  // namespace wh
