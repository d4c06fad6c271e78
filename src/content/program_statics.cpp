#include "content/program_statics.h"

#include "ads/admob_ad_manager.h"
#include "ads/call_ads.h"
#include "core/rewards.h"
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
    rewards::reset();
}

}  // namespace wh::content
