#pragma once
// A camera. The game only chooses its far clip distance (how far the world is drawn).

#include "platform/component.h"

namespace wh {

class Camera : public Component {
    WH_COMPONENT(Camera)
public:
    float far_clip = 1000.0f;
    WH_FIELDS(far_clip)
};

}  // namespace wh
