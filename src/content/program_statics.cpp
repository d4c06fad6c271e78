/*
 * Calls each module's own reset in turn, on the adverts, menu, gameplay, feeding, garage and
 * reward code; a static starts afresh only if its module's reset covers it.
 */
#include "content/program_statics.h"

#include "ads/admob_ad_manager.h"
#include "ads/call_ads.h"
#include "core/rewards.h"
#include "feeding/aniamlfood.h"
#include "garage/player_selection_controller_qzt.h"
#include "shell/mainmenu.h"
#include "transport/gameplay.h"
#include "transport/player_collision.h"

namespace wh::content {

void reset_program_statics()
{
    reset_admob_ad_manager();
    reset_call_ads();
    reset_mainmenu();
    reset_gameplay_statics();
    reset_player_collision();
    reset_animalfood_statics();
    reset_player_selection_controller();
    rewards::reset();
}

}  // namespace wh::content
