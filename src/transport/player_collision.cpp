/*
 * Turns the truck's trigger contacts into drag and engine changes and into sequences on the level
 * controller. Entering a volume looks its tag up in one table, which says whether to brake and
 * which GAMEPLAY routine to start. Dust is handled apart from the table, by the stay and leave
 * handlers.
 */
#include "transport/player_collision.h"

#include <array>
#include <string_view>

#include "platform/collider.h"
#include "platform/engine.h"
#include "transport/gameplay.h"
#include "level/truck.h"

namespace wh {

namespace {
constexpr float brake_drag = 30.0f;
constexpr float dust_drag = 0.2f;       // while inside a dust volume
constexpr float after_dust_drag = 0.01f;  // once out of it; the scene's own drag is not restored

struct Volume {
    std::string_view tag;
    bool brake;
    // Pointer to member, so the table stays constexpr and the controller is supplied at the call,
    // through game.
    Routine (GAMEPLAY::*sequence)();
};
// The tag of each volume the truck reacts to, in the order they are tested.
constexpr std::array<Volume, 10> volumes{{
    {"bear", true, &GAMEPLAY::delaybear},
    {"ELEPHANT", true, &GAMEPLAY::delayelephant},
    {"LION", true, &GAMEPLAY::delaylion},
    {"wolf", true, &GAMEPLAY::delaywolf},
    {"eagle", true, &GAMEPLAY::delayeagle},
    {"crocodail", true, &GAMEPLAY::delaycrocodail},
    {"fox", true, &GAMEPLAY::delayfox},
    {"hippo", true, &GAMEPLAY::delayhippo},
    {"wall", false, &GAMEPLAY::delaywall},
    {"complete", true, &GAMEPLAY::delaycomplete},
}};
constexpr std::string_view dust_tag = "dustparticle";
}  // namespace

void reset_player_collision() { PlayerCollision::_instance = nullptr; }

PlayerCollision* PlayerCollision::Instance() { return shared_instance(_instance); }

void PlayerCollision::start()
{
    Truck::of(*this).vehicle.engine_running = false;
}

// Sets only the engine flag; the drag that brake() raised to 30 is left as it is.
void PlayerCollision::engine() { Truck::of(*this).vehicle.engine_running = true; }

void PlayerCollision::brake()
{
    const Truck truck = Truck::of(*this);
    truck.body.drag = brake_drag;
    truck.vehicle.engine_running = false;
}

void PlayerCollision::on_trigger_enter(Collider& other)
{
    const std::string& tag = other.object().tag();
    // Tags in the table are distinct, so at most one row matches: "wall" skips brake() and starts
    // delaywall, "bear" brakes first.
    for (const Volume& volume : volumes) {
        if (tag != volume.tag) continue;
        if (volume.brake) brake();
        start_routine((game.get().*volume.sequence)());
    }
}

void PlayerCollision::on_trigger_stay(Collider& other)
{
    if (other.object().tag() != dust_tag) return;
    // Written on each stay call, so it replaces any drag set since the last one.
    Truck::of(*this).body.drag = dust_drag;
    game->durtparticle->set_active(true);
}

void PlayerCollision::on_trigger_leave(Collider& other)
{
    if (other.object().tag() != dust_tag) return;
    Truck::of(*this).body.drag = after_dust_drag;
    game->durtparticle->set_active(false);
}

}  // namespace wh
