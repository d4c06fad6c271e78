#include "platform/collider.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene_object.h"

namespace wh {

// The offset turns with the object; the box itself stays on the world axes (see Physics).
glm::vec3 Collider::world_center() const { return object().position() + object().rotation() * center; }

glm::vec3 Collider::half_extents() const
{
    return shape == Shape::sphere ? glm::vec3(std::abs(radius)) : glm::abs(size) * 0.5f;
}

}  // namespace wh
