#include "transport/next_trigger.h"

#include "platform/collider.h"
#include "platform/engine.h"
#include "core/coins.h"

namespace wh {

namespace {
constexpr int coins_per_pickup = 5;
}

// A pick-up that first becomes active during a fast-forward brings the game back to normal speed.
void NextTrigger::start() { engine().set_game_speed(1.0f); }

void NextTrigger::on_trigger_enter(Collider& other)
{
    if (other.object().tag() != "Player") return;
    add_coins(engine().prefs(), coins_per_pickup);
    Collect->play_once();
    Particle->set_active(true);
    Coins->set_active(true);
    object().destroy();
}

}  // namespace wh
