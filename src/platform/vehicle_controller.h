#pragma once
// The truck's driving controller: whether the engine runs (off: no drive of its own), whether the
// controller is enabled, the player's driving input, and the program-wide on-screen control
// scheme (0..3) that every mode scene's controls follow.

#include "platform/component.h"

namespace wh {

class VehicleController : public Component {
    WH_COMPONENT(VehicleController)
public:
    bool engine_running = true;
    bool enabled = true;
    float throttle = 0.0f;  // -1..1
    float steering = 0.0f;  // -1..1, positive to the right

    static int control_scheme() { return control_scheme_; }
    static void set_control_scheme(int scheme) { control_scheme_ = scheme; }

    WH_FIELDS(engine_running, enabled, throttle, steering, control_scheme_)

private:
    static inline int control_scheme_ = 0;
};

}  // namespace wh
