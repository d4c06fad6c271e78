/*
 * Creates an SDL window with its OpenGL ES context and answers for its size, visibility and
 * full-screen state. Live state is asked of SDL each time, and on X11 builds of the window manager
 * too; the one thing remembered is plain_, the last size and position held as an ordinary window.
 * note_place() refreshes it, toggle_full_screen() calls that before leaving the plain state, and
 * place() combines it with the current flags.
 */
#include "app/window/gl_window.h"

#include <SDL.h>
#include <stb_image.h>

#include <memory>

#include <string>

#include "app/window/window_error.h"

#ifdef WH_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#endif

namespace wh::window {

namespace {

// Whether the desktop holds the window full screen by its own doing (its shortcut, the title
// bar's menu): SDL knows only the full screen it was asked for, and the window manager says the
// rest in the window's _NET_WM_STATE.
bool desktop_full_screen([[maybe_unused]] SDL_Window* window)
{
#ifdef WH_X11
    SDL_SysWMinfo info;
    // SDL reads this version to know which struct layout the caller was built with, so it must be
    // filled in before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    // True means look up without creating: None says no client has ever named the atom, so no
    // window can be in that state.
    const Atom state = XInternAtom(display, "_NET_WM_STATE", True);
    const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (state == None || full == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // Reads at most 64 units of 32 bits, which is 64 states, and leaves the property in place
    // (False).
    if (XGetWindowProperty(display, info.info.x11.window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &left,
                           &data) != Success)
        return false;
    bool found = false;
    if (data != nullptr && type == XA_ATOM && format == 32) {
        // Xlib hands format 32 items back as longs, even where a long is 64 bits, so they are read
        // as Atom and not as uint32_t.
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) found |= atoms[i] == full;
    }
    if (data != nullptr) XFree(data);
    return found;
#else
    return false;
#endif
}

}  // namespace

GlWindow::GlWindow(int width, int height) : GlWindow(WindowSettings{{width, height}, std::nullopt, false, false}) {}

GlWindow::GlWindow(const WindowSettings& place) : plain_(place)
{
    // These attributes shape the window as well as the context, so they are set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const glm::ivec2 at = place.position.value_or(glm::ivec2(SDL_WINDOWPOS_CENTERED));
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (place.full_screen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (place.maximised) flags |= SDL_WINDOW_MAXIMIZED;
    window_ = SDL_CreateWindow("Wildhaul", at.x, at.y, place.size.x, place.size.y, flags);
    if (window_ == nullptr)
        throw WindowError("cannot open a window (" + std::string(SDL_GetError()) + "); try --headless");
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        // The message is copied first, since destroying the window may overwrite it. The window is
        // destroyed by hand because a constructor that throws never reaches the destructor.
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw WindowError("no OpenGL ES 3.0 context (" + why + "); try --headless");
    }
    SDL_GL_MakeCurrent(window_, context_);
}

GlWindow::~GlWindow()
{
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

glm::vec2 GlWindow::size() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

glm::ivec2 GlWindow::drawable_size() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

bool GlWindow::shown() const
{
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

// True only when pacing was asked for and granted; switching it off returns false even when that
// succeeds.
bool GlWindow::set_vsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on; }

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

bool GlWindow::full_screen() const
{
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0 || desktop_full_screen(window_);
}

void GlWindow::toggle_full_screen()
{
    if (!full_screen()) {
        // Taken before the switch, as afterwards the size would be the display's.
        note_place();
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // Full screen by the desktop's doing, SDL believes the window is not: told it is first, it
    // then asks the desktop to end it.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_SetWindowFullscreen(window_, 0);
}

void GlWindow::note_place()
{
    const Uint32 flags = SDL_GetWindowFlags(window_);
    // In these states plain_ keeps its earlier values.
    if ((flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0 || full_screen()) return;
    glm::ivec2 at{0}, size{0};
    SDL_GetWindowPosition(window_, &at.x, &at.y);
    SDL_GetWindowSize(window_, &size.x, &size.y);
    plain_.position = at;
    plain_.size = size;
}

WindowSettings GlWindow::place() const
{
    WindowSettings out = plain_;
    out.full_screen = full_screen();
    // Full screen wins, so the two flags are never both set in the result.
    out.maximised = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0 && !out.full_screen;
    return out;
}

bool GlWindow::set_icon(const std::filesystem::path& png)
{
    int w = 0, h = 0;
    const std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(png.c_str(), &w, &h, nullptr, 4), stbi_image_free);
    if (pixels == nullptr) return false;
    // The surface borrows the pixels, which must outlive it. Four channels were forced at loading,
    // so a 64-pixel row is 256 bytes.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return false;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
    return true;
}

}  // namespace wh::window
