#pragma once
// SDL's events to the player's input (PlayerInput): the primary mouse button is the finger,
// F1 the debug panel, F11 full screen, the arrow keys and WASD the driving keys; minimising the window or moving
// the focus away sends the game to the background. It only translates, so it needs no window:
// the tests hand it events as SDL would.

#include <cstdint>

#include "app/window/player_input.h"

union SDL_Event;

namespace wh::window {

class InputMapper {
public:
    // One event, in the order SDL gave them. `panel_has_mouse`: the debug panel is under the
    // pointer, so a press there is the panel's (a release still lifts the finger).
    void add(const SDL_Event& event, bool panel_has_mouse);
    // The pass's input, with the driving keys as `keys` holds them (SDL's keyboard state,
    // indexed by scancode); the next pass starts empty.
    PlayerInput take(const std::uint8_t* keys);

private:
    PlayerInput input_;
};

}  // namespace wh::window
