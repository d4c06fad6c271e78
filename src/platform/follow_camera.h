#pragma once
// A camera rig that trails its target: each frame it sits at the target's position plus the
// offset turned with the target (behind and above by default) and looks at the target.

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/ref.h"

namespace wh {

class FollowCamera : public Component {
    WH_COMPONENT(FollowCamera)
public:
    Ref<SceneObject> target;
    glm::vec3 offset{0.0f, 4.0f, -10.0f};  // in the target's frame: +Z ahead, +Y up

    WH_FIELDS(target, offset)

protected:
    void update() override;
};

}  // namespace wh
