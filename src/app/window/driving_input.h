#pragma once
// The player's driving input in the window: the arrow keys or WASD, and a finger (the mouse)
// held on the on-screen controls of the chosen scheme — the steering arrows and pedals of the
// buttons scheme, the steering wheel, the joystick, each known by its role in the frame view.
// The tilt scheme has no tilt on a desktop: its pedals answer, and the keys steer. Only the shown
// scheme's controls are in the view, so only they answer. A stick (the joystick, the walking
// stick shown on foot) answers the finger that went down on it for as long as it is held,
// wherever it moves: it pushes the stick as far as the stick's edge.

#include <glm/vec2.hpp>

namespace wh {

class Engine;
class FrameView;
class SceneObject;
class VehicleController;

namespace window {

struct DriveKeys {
    bool ahead = false;
    bool back = false;
    bool left = false;
    bool right = false;
};

struct DriveInput {
    float throttle = 0.0f;
    float steering = 0.0f;
};

class DrivingInput {
public:
    // What a finger held at `pointer` on the on-screen controls asks for (nothing when not held):
    // the control under it, and the stick it holds (`stick`, the stick's object, or nullptr).
    static DriveInput on_screen(const FrameView& view, const glm::vec2& pointer, bool held, const glm::vec2& window,
                                const SceneObject* stick = nullptr);
    // The stick a finger going down at `pointer` takes hold of, or nullptr.
    static const SceneObject* stick_at(const FrameView& view, const glm::vec2& pointer, const glm::vec2& window);
    // The keys and the on-screen controls together; each axis within -1..1, rounded to 0.001 so
    // that a recorded drive replays to the same float.
    static DriveInput combine(const DriveKeys& keys, const DriveInput& on_screen);
    // The truck the scenario runner's `drive` takes hold of (the first running vehicle
    // controller), or nullptr.
    static VehicleController* truck(const Engine& engine);
};

}  // namespace window
}  // namespace wh
