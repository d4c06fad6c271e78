#pragma once
// SDL's video, event and game-controller subsystems, for as long as the window front end lives: started when
// made, shut down when gone. The window, its GL context and the audio device live inside it.

namespace wh::window {

class SdlLibrary {
public:
    // Throws WindowError when there is no display to open a window on.
    SdlLibrary();
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
};

}  // namespace wh::window
