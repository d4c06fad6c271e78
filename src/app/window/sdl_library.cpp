#include "app/window/sdl_library.h"

#include <SDL.h>

#include <string>

#include "app/window/window_error.h"

namespace wh::window {

SdlLibrary::SdlLibrary()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw WindowError("cannot open a window (" + std::string(SDL_GetError()) + "); try --headless");
    // Gamepads are welcome, not needed: without them the mouse and the keys play.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlLibrary::~SdlLibrary() { SDL_Quit(); }

}  // namespace wh::window
