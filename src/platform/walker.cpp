#include "platform/walker.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine.h"

namespace wh {

bool Walker::held() const
{
    for (std::size_t i = 0; i < held_by.size(); ++i)
        if (const SceneObject* o = held_by.get_if(static_cast<long long>(i)); o != nullptr && o->active_in_hierarchy())
            return true;
    return false;
}

void Walker::update()
{
    const float ahead = std::clamp(throttle, -1.0f, 1.0f);
    const float turn = std::clamp(steering, -1.0f, 1.0f);
    if ((ahead == 0.0f && turn == 0.0f) || held()) return;
    const float dt = engine().frame_time();
    SceneObject& o = object();
    // A positive yaw about +Y swings +Z towards +X: steering right turns right, as the truck does.
    glm::quat rotation = o.rotation();
    if (turn != 0.0f) {
        rotation = glm::normalize(glm::angleAxis(turn * turn_rate * dt, glm::vec3(0.0f, 1.0f, 0.0f)) * rotation);
        o.set_rotation(rotation);
    }
    if (ahead == 0.0f) return;
    const glm::vec3 from = o.position();
    const glm::vec3 step = rotation * glm::vec3(0.0f, 0.0f, ahead * speed * dt);
    const Physics& physics = engine().physics();
    glm::vec3 facing{0.0f};
    if (!physics.blocks(o, from, from + step, radius, height, &facing)) {
        o.set_position(from + step);
        return;
    }
    // Against something solid: along its face instead, as much of the step as goes that way; into
    // a corner, not at all.
    const glm::vec3 along = step - facing * std::min(0.0f, glm::dot(step, facing));
    if (glm::dot(along, along) > 1e-12f && !physics.blocks(o, from, from + along, radius, height))
        o.set_position(from + along);
}

}  // namespace wh
