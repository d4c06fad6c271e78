#include "platform/on_screen_controls.h"

#include "platform/scene_object.h"
#include "platform/vehicle_controller.h"

namespace wh {

void OnScreenControls::wake()
{
    auto scheme = static_cast<long long>(VehicleController::control_scheme());
    // A scheme this scene has no controls for drives with the touch-screen buttons.
    if (scheme < 0 || static_cast<std::size_t>(scheme) >= schemes.size()) scheme = 0;
    for (std::size_t i = 0; i < schemes.size(); ++i)
        if (SceneObject* group = schemes.get_if(static_cast<long long>(i)))
            group->set_active(static_cast<long long>(i) == scheme);
}

}  // namespace wh
