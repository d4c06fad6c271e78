/*
 * Maps a reward code to a zero-based level for one of two hooks, or to coins; a code that matches
 * no branch grants nothing.
 */
#include "ads/reward_delivery.h"

#include "core/coins.h"
#include "core/rewards.h"

namespace wh {

RewardTargets& reward_targets()
{
    static RewardTargets targets;
    return targets;
}

void deliver_reward(int code, PreferenceStore& prefs)
{
    const RewardTargets& targets = reward_targets();
    if (code >= rewards::first_transport_level && code <= rewards::last_transport_level) {
        if (targets.transport_level) targets.transport_level(code - rewards::first_transport_level);
    } else if (code >= rewards::first_feeding_code && code <= rewards::last_feeding_code) {
        // With feeding codes 10 to 14, code 12 passes level 12 - 10 = 2.
        if (targets.feeding_level) targets.feeding_level(code - rewards::first_feeding_code);
    } else if (code == rewards::coins) {
        add_coins(prefs, rewards::coins_amount);
    }
}

}  // namespace wh
