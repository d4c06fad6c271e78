#pragma once
// SDL's events to the player's input (PlayerInput): the primary mouse button is the finger (a
// touch screen's first finger comes as the mouse too, and every finger as itself), F1 the debug
// panel, F11 full screen, the arrow keys and WASD the driving keys; minimising the window or
// moving the focus away sends the game to the background. A gamepad (SDL's game controller): the
// left stick and the triggers are held like the keys, the D-pad moves the highlight between the
// buttons on screen, A presses the highlighted one and Start is the screen's way back (Escape: it
// pauses a level). It only translates, so it needs no window: the tests hand it events as SDL
// would.

#include <cstdint>
#include <map>

#include "app/window/player_input.h"

union SDL_Event;

namespace wh::window {

class InputMapper {
public:
    // One event, in the order SDL gave them. `panel_has_mouse`: the debug panel is under the
    // pointer, so a press there is the panel's (a release still lifts the finger).
    void add(const SDL_Event& event, bool panel_has_mouse);
    // The pass's input, with the driving keys as `keys` holds them (SDL's keyboard state,
    // indexed by scancode) and the gamepad's axes as they stand; the next pass starts with no
    // events.
    PlayerInput take(const std::uint8_t* keys);

    // Within this of rest a stick is at rest, and a trigger within trigger_dead_zone: a worn
    // stick never drifts the truck.
    static constexpr float stick_dead_zone = 0.2f;
    static constexpr float trigger_dead_zone = 0.05f;

private:
    void pad_axis(std::uint8_t axis, std::int16_t value);

    PlayerInput input_;
    std::map<std::int64_t, glm::vec2> fingers_;  // by SDL's finger id, while down
    PlayerInput::PadAxes pad_;
    bool gamepad_ = false;
};

}  // namespace wh::window
