#pragma once
// A character on foot that the player steers while its object is active: the same two axes as
// the truck's controller (throttle ahead or back, steering left or right, each -1..1), fed by
// whatever front end holds the keys. Unlike the truck a walker turns on the spot, and it moves
// itself each frame by game time — it has no physics body — so a trigger volume it carries
// follows it wherever it walks.
//
// Its body is an upright cylinder round its position, and solid colliders stop it (Physics::
// blocks): a step into one slides along its face, and into a corner is not taken. Triggers —
// its own and everyone else's — never stop it, so what it carries still reaches what it walks up
// to: a volume a little wider than the body meets a solid the body stands against. While any of
// `held_by` is on (the level's pause and loading panels) it stands, whatever its input says.

#include "platform/component.h"
#include "platform/ref.h"

namespace wh {

class Walker : public Component {
    WH_COMPONENT(Walker)
public:
    float throttle = 0.0f;  // -1..1, positive ahead (+Z)
    float steering = 0.0f;  // -1..1, positive to the right
    float speed = 4.0f;      // m/s at full throttle
    float turn_rate = 2.0f;  // rad/s at full steering
    float radius = 0.35f;    // of the body solid things stop
    float height = 1.8f;
    RefList<SceneObject> held_by;

    WH_FIELDS(throttle, steering, speed, turn_rate, radius, height, held_by)

    // Whether it stands for one of `held_by`.
    bool held() const;

protected:
    void update() override;
};

}  // namespace wh
