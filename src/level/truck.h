#pragma once
// The parts of a truck the game switches: its physics body and its vehicle controller, both on
// the object of the mode's truck component (PlayerCollision, or the feeding mode's own).

#include "platform/component.h"
#include "platform/rigid_body.h"
#include "platform/vehicle_controller.h"

namespace wh {

struct Truck {
    RigidBody& body;
    VehicleController& vehicle;

    // Throws ContentError naming the truck component when a part is missing.
    static Truck of(const Component& truck_component);
};

// Puts the truck (or its trailer) at a level's start marker: the marker's world position, then
// its rotation. The object is switched off while it moves, so nothing on it sees it half-placed.
void place_at_start(SceneObject& object, const SceneObject& marker);

}  // namespace wh
