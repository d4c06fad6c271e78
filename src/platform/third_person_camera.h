#pragma once
// A view behind and above someone on foot that keeps them in sight. It looks at a point a little
// above the target's feet from `distance` metres back along the target's heading, `pitch` degrees
// above the horizontal, and swings round behind a target that turns (at `turn_rate`, so a turn on
// the spot does not whip the view round).
//
// Whatever solid stands behind the target (Physics::first_solid: a truck, a fence) never comes
// between: where the line of sight from the eye to the target would pass within `clearance` of
// a solid, the view rises over it, in steps of 5°, up to `highest_pitch`; boxed in even there, it
// comes in closer along the boom. It rises at once, so no frame shows the target hidden, and
// settles back down smoothly once the way is clear. The target and everything on it are never in
// the way. A view shown again after another one (a cutscene) starts afresh behind its target.

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/ref.h"

namespace wh {

class ThirdPersonCamera : public Component {
    WH_COMPONENT(ThirdPersonCamera)
public:
    Ref<SceneObject> target;
    float distance = 8.0f;         // metres from the point looked at
    float aim_height = 1.2f;       // the point looked at, above the target's position
    float pitch = 24.0f;           // degrees above the horizontal the view likes best
    float highest_pitch = 80.0f;   // how far it rises to see over what stands behind
    float clearance = 0.4f;        // metres kept between the line of sight and any solid
    float turn_rate = 4.0f;        // 1/s: how quickly it comes round behind, and settles back down
    float closest = 2.0f;          // metres: it comes no closer than this when boxed in

    WH_FIELDS(target, distance, aim_height, pitch, highest_pitch, clearance, turn_rate, closest)

    // Where the view would stand at `yaw` (radians, the target's heading) and `pitch_degrees`,
    // `length` metres back from `aim`.
    static glm::vec3 eye_at(const glm::vec3& aim, float yaw, float pitch_degrees, float length);

protected:
    // In place as soon as it is first switched on, so the frame that shows it already frames the
    // target.
    void wake() override { update(); }
    void update() override;

private:
    bool clear(const glm::vec3& aim, float yaw, float pitch_degrees) const;

    bool placed_ = false;
    std::uint64_t last_frame_ = 0;
    float yaw_ = 0.0f;         // radians
    float pitch_now_ = 0.0f;   // degrees
};

}  // namespace wh
