#pragma once
// A camera: a view of the world from its object's world pose, looking along the object's +Z with
// +Y up. Every view the game switches is one. Which camera the player sees is the engine's one
// rule (Engine::current_camera): the highest `depth` among the cameras active in the hierarchy.

#include "platform/component.h"

namespace wh {

class Camera : public Component {
    WH_COMPONENT(Camera)
public:
    float field_of_view = 60.0f;  // vertical, degrees
    float near_clip = 0.3f;       // metres
    float far_clip = 1000.0f;     // metres: how far the world is drawn
    int depth = 0;                // a view shown over others outranks them

    WH_FIELDS(field_of_view, near_clip, far_clip, depth)
};

}  // namespace wh
