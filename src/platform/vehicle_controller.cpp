/*
 * Registers a reset that sets the shared control scheme to 0.
 */
#include "platform/vehicle_controller.h"

#include "platform/engine.h"

namespace wh {

namespace {
const bool reset_registered = ProgramStatics::add([] { VehicleController::set_control_scheme(0); });
}

}  // namespace wh
