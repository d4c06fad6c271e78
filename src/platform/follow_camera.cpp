#include "platform/follow_camera.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene_object.h"

namespace wh {

void FollowCamera::update()
{
    const SceneObject& followed = *target;
    const glm::vec3 aim = followed.position();
    const glm::vec3 eye = aim + followed.rotation() * offset;
    object().set_position(eye);

    const glm::vec3 look = aim - eye;
    if (glm::dot(look, look) < 1e-8f) return;  // on top of the target: keep the last heading
    const glm::vec3 forward = glm::normalize(look);
    // Straight above or below, y can't be up; any horizontal axis will do.
    const glm::vec3 up =
        std::abs(forward.y) > 0.9999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // The game looks along +Z, so the left-handed look-at.
    object().set_rotation(glm::quatLookAtLH(forward, up));
}

}  // namespace wh
