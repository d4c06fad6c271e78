#pragma once
// A character on foot that the player steers while its object is active: the same two axes as
// the truck's controller (throttle ahead or back, steering left or right, each -1..1), fed by
// whatever front end holds the keys. Unlike the truck a walker turns on the spot, and it moves
// itself each frame by game time — it has no physics body — so a trigger volume it carries
// follows it wherever it walks.

#include "platform/component.h"

namespace wh {

class Walker : public Component {
    WH_COMPONENT(Walker)
public:
    float throttle = 0.0f;  // -1..1, positive ahead (+Z)
    float steering = 0.0f;  // -1..1, positive to the right
    float speed = 4.0f;      // m/s at full throttle
    float turn_rate = 2.0f;  // rad/s at full steering

    WH_FIELDS(throttle, steering, speed, turn_rate)

protected:
    void update() override;
};

}  // namespace wh
