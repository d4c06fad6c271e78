#include "platform/walker.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine.h"

namespace wh {

void Walker::update()
{
    const float ahead = std::clamp(throttle, -1.0f, 1.0f);
    const float turn = std::clamp(steering, -1.0f, 1.0f);
    if (ahead == 0.0f && turn == 0.0f) return;
    const float dt = engine().frame_time();
    SceneObject& o = object();
    // A positive yaw about +Y swings +Z towards +X: steering right turns right, as the truck does.
    glm::quat rotation = o.rotation();
    if (turn != 0.0f) {
        rotation = glm::normalize(glm::angleAxis(turn * turn_rate * dt, glm::vec3(0.0f, 1.0f, 0.0f)) * rotation);
        o.set_rotation(rotation);
    }
    if (ahead != 0.0f) o.set_position(o.position() + rotation * glm::vec3(0.0f, 0.0f, ahead * speed * dt));
}

}  // namespace wh
