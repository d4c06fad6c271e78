/*
 * Turns keys and a held pointer into one throttle and steering pair, and finds the vehicle to
 * drive. stick_at names the stick under a point, and on_screen takes such an object to tell which
 * stick is being held. combine then merges the on-screen result with the keys. No state is kept
 * here, so the held stick has to be passed in on each call.
 */
#include "app/window/driving_input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/frame_view.h"
#include "platform/vehicle_controller.h"

namespace wh::window {

namespace {

// Limits to -1..1 and rounds to thousandths: 0.12345 becomes 0.123 and 1.7 becomes 1.
float quantised(float v) { return std::round(std::clamp(v, -1.0f, 1.0f) * 1000.0f) / 1000.0f; }

}  // namespace

DriveInput DrivingInput::on_screen(const FrameView& view, const glm::vec2& pointer, bool held, const glm::vec2& window,
                                   const SceneObject* stick)
{
    DriveInput out;
    if (!held) return out;
    for (const FrameElement& e : view.elements()) {
        if (e.control == DrivingControl::none) continue;
        if (FrameView::is_stick(e.control)) {
            // A stick is matched by its object and not by the pointer's place, so it goes on
            // steering after the finger slides off its rectangle.
            if (stick == nullptr || e.object != stick) continue;
            const glm::vec2 pushed = FrameView::stick_offset(e.rect, FrameView::to_canvas(pointer, window));
            out.steering = pushed.x;
            out.throttle = -pushed.y;  // pushed up, ahead
            continue;
        }
        const ScreenRect r = FrameView::to_window(e.rect, window);
        if (pointer.x < r.min.x || pointer.y < r.min.y || pointer.x >= r.max.x || pointer.y >= r.max.y) continue;
        const glm::vec2 half = r.size() * 0.5f;
        // Offset from the centre in half sizes: on a wheel from x 100 to 300, a pointer at 250
        // steers (250 - 200) / 100 = 0.5. The floor of one pixel keeps the divisor away from zero.
        const glm::vec2 from_centre = (pointer - r.centre()) / glm::max(half, glm::vec2(1.0f));
        switch (e.control) {
        case DrivingControl::none: break;
        case DrivingControl::steer_left: out.steering = -1.0f; break;
        case DrivingControl::steer_right: out.steering = 1.0f; break;
        case DrivingControl::accelerator: out.throttle = 1.0f; break;
        case DrivingControl::brake: out.throttle = -1.0f; break;
        case DrivingControl::wheel: out.steering = from_centre.x; break;
        case DrivingControl::joystick:
        case DrivingControl::walking_stick: break;  // held, above
        }
    }
    return out;
}

const SceneObject* DrivingInput::stick_at(const FrameView& view, const glm::vec2& pointer, const glm::vec2& window)
{
    const FrameHit hit = view.hit(FrameView::to_canvas(pointer, window));
    // A button at that point wins over the stick, so pressing it does not take hold of the stick.
    return hit.element != nullptr && hit.button == nullptr && FrameView::is_stick(hit.element->control)
               ? hit.element->object
               : nullptr;
}

DriveInput DrivingInput::combine(const DriveKeys& keys, const DriveInput& on_screen)
{
    DriveInput out;
    out.throttle = static_cast<float>(keys.ahead) - static_cast<float>(keys.back);
    out.steering = static_cast<float>(keys.right) - static_cast<float>(keys.left);
    // Keys win on each axis separately. Opposite keys cancel to 0, which lets the on-screen value
    // through just as if neither were pressed.
    if (out.throttle == 0.0f) out.throttle = on_screen.throttle;
    if (out.steering == 0.0f) out.steering = on_screen.steering;
    return {quantised(out.throttle), quantised(out.steering)};
}

VehicleController* DrivingInput::truck(const Engine& engine)
{
    // The first active vehicle in the engine's component order is taken; with none active the
    // result is null, which callers have to expect.
    for (Component* component : engine.components())
        if (auto* v = dynamic_cast<VehicleController*>(component); v != nullptr && v->active()) return v;
    return nullptr;
}

}  // namespace wh::window
