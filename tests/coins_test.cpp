// Coin balance changes: read-modify-write of "money", saturating at the int32 limits.

#include "core/coins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "support/temp_dir.h"

namespace wh {
namespace {

constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();

class CoinsTest : public ::testing::Test {
protected:
    // Declaration order matters: the store needs the directory for its path and takes the log, so
    // both must exist before it and go after it.
    testing::TempDir dir;
    Log log;
    PreferenceStore prefs{dir.path() / "preferences.db", log};
};

TEST_F(CoinsTest, FirstRewardStartsFromNothing)
{
    EXPECT_EQ(add_coins(prefs, 500), 500);
    EXPECT_EQ(prefs.get_int("money"), 500);
}

TEST_F(CoinsTest, AddsAndSpendsWithinTheIntLimits)
{
    const struct {
        const char* what;
        std::int32_t balance;
        std::int32_t amount;
        std::int32_t expected;
    } cases[] = {
        {"reward", 500, 5, 505},
        {"spend", 505, -5, 500},
        {"spend it all", 500, -500, 0},
        {"reward past the top", most - 3, 5, most},
        {"reward at the top", most, 500, most},
        {"largest reward on a balance", 1, most, most},
        {"largest loss below zero", -10, least, least},
        {"loss at the bottom", least, -1, least},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Overwrites the balance, so no case depends on the one before it.
        prefs.set_int("money", c.balance);
        // At the top, 2147483644 + 5 would be 2147483649, past the int32 maximum, so the result
        // stops at 2147483647. A plain int32 addition would overflow.
        EXPECT_EQ(add_coins(prefs, c.amount), c.expected);
        EXPECT_EQ(prefs.get_int("money"), c.expected);
    }
}

TEST_F(CoinsTest, SaturatedBalanceStaysThenSpendsNormally)
{
    prefs.set_int("money", most - 3);
    EXPECT_EQ(add_coins(prefs, 5), most);
    EXPECT_EQ(add_coins(prefs, 500), most);
    // What went past the limit is forgotten: spending 5 counts from the maximum itself and gives
    // 2147483642. Reaching the limit is not logged as an error either.
    EXPECT_EQ(add_coins(prefs, -5), most - 5);
    EXPECT_EQ(prefs.get_int("money"), most - 5);
    EXPECT_EQ(log.error_count(), 0u);
}

}  // namespace
}  // namespace wh
