// The one due-time queue under routines, delayed calls and the simulated outside world: order by
// due time then request order, the 1e-7 s tolerance, nothing out in the frame that asked, and
// nothing lost when a handler throws or stale entries are swept.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace wh
