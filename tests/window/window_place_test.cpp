// The window opens where its remembered settings put it, and tells its plain size and place from
// full screen, whether F11 or the desktop made it so: a real window on the display the test runs
// under, where the test itself stands in for the window manager.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <cstdlib>

#include "app/window/gl_window.h"
#include "app/window/sdl_library.h"
#include "app/window/window_settings.h"

namespace wh::window {
namespace {

void pump()
{
    for (int i = 0; i < 20; ++i) {
        SDL_PumpEvents();
        SDL_Delay(5);
    }
}

// What a window manager does when the player picks full screen from its own menu: it sets the
// window's _NET_WM_STATE, and SDL is not told.
void desktop_sets_full_screen(SDL_Window* window, bool full)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE);
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* display = info.info.x11.display;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom atoms[1] = {XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)};
    XChangeProperty(display, info.info.x11.window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(atoms), full ? 1 : 0);
    XSync(display, False);
}

TEST(WindowPlace, OpensAsRememberedAndKnowsTheDesktopsFullScreenFromItsOwnSize)
{
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display to open a window on";
    SdlLibrary sdl;
    const WindowSettings remembered{{700, 400}, glm::ivec2(20, 30), false, false};
    GlWindow window(remembered);
    pump();
    glm::ivec2 at{0}, size{0};
    SDL_GetWindowPosition(window.sdl(), &at.x, &at.y);
    SDL_GetWindowSize(window.sdl(), &size.x, &size.y);
    EXPECT_EQ(size, glm::ivec2(700, 400));
    EXPECT_EQ(at, glm::ivec2(20, 30));
    EXPECT_EQ(window.place(), remembered);

    // Full screen by the desktop's doing: the window fills the screen, and what it remembers is
    // still the plain window it goes back to.
    desktop_sets_full_screen(window.sdl(), true);
    SDL_SetWindowPosition(window.sdl(), 0, 0);
    SDL_SetWindowSize(window.sdl(), 1280, 720);
    pump();
    window.note_place();
    WindowSettings full = remembered;
    full.full_screen = true;
    EXPECT_TRUE(window.full_screen());
    EXPECT_EQ(window.place(), full);

    desktop_sets_full_screen(window.sdl(), false);
    pump();
    EXPECT_FALSE(window.full_screen());
}

}  // namespace
}  // namespace wh::window
