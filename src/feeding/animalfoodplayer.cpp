#include "feeding/animalfoodplayer.h"

#include <string_view>

#include "feeding/aniamlfood.h"
#include "level/truck.h"
#include "platform/collider.h"
#include "platform/engine.h"

namespace wh {

namespace {
constexpr std::string_view arrival_tag = "completeanimal";
constexpr std::string_view walker_tag = "thirdperson";
}  // namespace

ANIMALFOODPLAYER* ANIMALFOODPLAYER::Instance() { return shared_instance(_instance); }

// Tags compare exactly: "CompleteAnimal" is not an arrival.
void ANIMALFOODPLAYER::on_trigger_enter(Collider& other)
{
    const std::string& tag = other.object().tag();
    if (tag == arrival_tag) {
        // Held until the scene ends; only the resume control lets it go again.
        const Truck truck = Truck::of(*this);
        truck.body.kinematic = true;
        truck.vehicle.engine_running = false;
        start_routine(FOOD->compdelay());
        other.object().set_active(false);
    } else if (tag == walker_tag) {
        start_routine(FOOD->thirddelay());
        other.object().set_active(false);
    }
}

}  // namespace wh
