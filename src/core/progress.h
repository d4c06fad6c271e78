#pragma once
// The two progress rules both modes share, on the mode's own pair of keys (transport:
// "CurrentLevelGameplay" / "UnlockLevelGamePLay", feeding: "CurrentLevelGameplay1" /
// "UnlockLevelGamePLay1"). Each +1 saturates at the int limit: a stored value at the limit would
// otherwise wrap to the lowest level number there is.

#include <string_view>

namespace wh {

class PreferenceStore;

// The unlock rule, at a finish that applies it: when the current level is at or past the counter,
// the counter (read again for the addition) goes up by one. A replay of an earlier level changes
// nothing, and the counter never moves by more than one a finish.
void apply_unlock_rule(PreferenceStore& prefs, std::string_view current_key, std::string_view unlock_key);

// The next button's step: the current level goes up by one.
void advance_current_level(PreferenceStore& prefs, std::string_view current_key);

}  // namespace wh
