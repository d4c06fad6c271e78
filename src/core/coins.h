#pragma once
// Changes to the coin balance. Every change is a read-modify-write of "money" that saturates at
// the limits of a 32-bit int, so no number of rewards wraps the balance to a negative one.

#include <cstdint>

namespace wh {

class PreferenceStore;

// Adds `amount` (negative to spend) to the stored balance; returns the new balance.
std::int32_t add_coins(PreferenceStore& prefs, std::int32_t amount);

}  // namespace wh
