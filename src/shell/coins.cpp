/*
 * Adds to the stored balance in 64 bits and clamps the sum to the 32-bit range before storing it:
 * 2147483600 plus 500 stores 2147483647 instead of wrapping to a negative balance.
 */
#include "shell/coins.h"

#include <algorithm>
#include <limits>

#include "platform/preference_store.h"
#include "shell/store_keys.h"

namespace wh {

std::int32_t add_coins(PreferenceStore& prefs, std::int32_t amount)
{
    using limits = std::numeric_limits<std::int32_t>;
    const std::int64_t sum = std::int64_t{prefs.get_int(keys::money)} + amount;
    const auto balance = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, limits::min(), limits::max()));
    prefs.set_int(keys::money, balance);
    return balance;
}

}  // namespace wh
