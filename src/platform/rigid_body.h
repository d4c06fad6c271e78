#pragma once
// A rigid body: linear drag (30 brakes the truck hard, 0 lets it roll), kinematic flag (true holds
// the body still whatever pushes it) and frozen rotation.

#include <glm/vec3.hpp>

#include "platform/component.h"

namespace wh {

class RigidBody : public Component {
    WH_COMPONENT(RigidBody)
public:
    float drag = 0.0f;
    bool kinematic = false;
    bool freeze_rotation = false;
    glm::vec3 velocity{0.0f};  // m/s in world space; each physics step moves the body by it

    WH_FIELDS(drag, kinematic, freeze_rotation, velocity)
};

}  // namespace wh
