#include "level/truck.h"

#include <string>

#include "platform/scene_object.h"

namespace wh {

Truck Truck::of(const Component& truck_component)
{
    SceneObject& o = truck_component.object();
    const std::string who = truck_component.type_name();
    return {require(o.get<RigidBody>(), who + "'s physics body"),
            require(o.get<VehicleController>(), who + "'s vehicle controller")};
}

void place_at_start(SceneObject& object, const SceneObject& marker)
{
    object.set_active(false);
    object.set_position(marker.position());
    object.set_rotation(marker.rotation());
    object.set_active(true);
}

}  // namespace wh
