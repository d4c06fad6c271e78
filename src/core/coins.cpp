#include "core/coins.h"

#include "platform/preference_store.h"
#include "core/store_keys.h"

namespace wh {

// One atomic add in the store: the balance read and the balance written can't come apart.
std::int32_t add_coins(PreferenceStore& prefs, std::int32_t amount) { return prefs.add_int(keys::money, amount); }

}  // namespace wh
