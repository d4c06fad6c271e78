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

}  // namespace wh
