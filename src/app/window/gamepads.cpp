#include "app/window/gamepads.h"

#include <SDL.h>

#include <algorithm>

namespace wh::window {

Gamepads::~Gamepads()
{
    for (SDL_GameController* pad : open_) SDL_GameControllerClose(pad);
}

void Gamepads::add(const SDL_Event& event)
{
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // `which` is the device's index here; the same pad reported twice is opened once.
        SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
        if (pad == nullptr) return;
        if (std::find(open_.begin(), open_.end(), pad) != open_.end())
            SDL_GameControllerClose(pad);  // SDL counts each open: this one is the extra
        else
            open_.push_back(pad);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        // and its instance id here.
        const auto gone = std::find_if(open_.begin(), open_.end(), [&](SDL_GameController* pad) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == event.cdevice.which;
        });
        if (gone == open_.end()) return;
        SDL_GameControllerClose(*gone);
        open_.erase(gone);
    }
}

}  // namespace wh::window
