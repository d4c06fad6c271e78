#pragma once
// The gamepads the window listens to: every game controller SDL knows, opened as it is plugged
// in — at start-up SDL reports those already there the same way — and closed as it is
// unplugged, so one plugged in while playing plays at once. What they do is the input
// mapper's. Needs a live SdlLibrary.

#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace wh::window {

class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Opens or closes a gamepad as `event` says one came or went; any other event is no matter.
    void add(const SDL_Event& event);
    int count() const { return static_cast<int>(open_.size()); }

private:
    std::vector<_SDL_GameController*> open_;
};

}  // namespace wh::window
