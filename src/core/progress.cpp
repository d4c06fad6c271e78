/*
 * Steps a mode's level counters in the preference store, keeping no state between calls.
 */
#include "core/progress.h"

#include <limits>

#include "platform/preference_store.h"

namespace wh {

namespace {
int plus_one(int v) { return v == std::numeric_limits<int>::max() ? v : v + 1; }
}  // namespace

void apply_unlock_rule(PreferenceStore& prefs, std::string_view current_key, std::string_view unlock_key)
{
    // Current 3 with counter 3 stores 4; a repeat compares 3 with 4 and writes nothing.
    if (prefs.get_int(current_key) >= prefs.get_int(unlock_key))
        prefs.set_int(unlock_key, plus_one(prefs.get_int(unlock_key)));
}

void advance_current_level(PreferenceStore& prefs, std::string_view current_key)
{
    // No cap at the mode's last level, so readers must range-check.
    prefs.set_int(current_key, plus_one(prefs.get_int(current_key)));
}

}  // namespace wh
