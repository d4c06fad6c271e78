#pragma once
// The vehicle package's on-screen driving controls: one group of UI for each control scheme
// (0 touch-screen buttons, 1 tilt steering, 2 steering wheel, 3 joystick). When it wakes, the
// group of the program-wide scheme (VehicleController::control_scheme) is shown and the others
// hidden (a scheme without a group falls back to group 0). The scheme is chosen in the menu, so
// it cannot change under a running level.

#include "platform/component.h"
#include "platform/ref.h"

namespace wh {

class OnScreenControls : public Component {
    WH_COMPONENT(OnScreenControls)
public:
    RefList<SceneObject> schemes;  // entry i: the controls of scheme i

    WH_FIELDS(schemes)

protected:
    void wake() override;
};

}  // namespace wh
