#pragma once
// The game's window and its OpenGL ES 3.0 context (what phones draw with), current on this
// thread for the window's whole life. Needs a live SdlLibrary.

#include <filesystem>

#include <glm/vec2.hpp>

#include "app/window/window_settings.h"

struct SDL_Window;

namespace wh::window {

class GlWindow {
public:
    // A resizable window of `width` × `height` points, centred. Throws WindowError when the
    // window or its context cannot be made.
    GlWindow(int width, int height);
    // A window as `place` has it (WindowSettings::fitted to the displays first).
    explicit GlWindow(const WindowSettings& place);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    void* context() const { return context_; }
    // In window points, the unit of the pointer's events and of the UI's layout.
    glm::vec2 size() const;
    // In pixels, what GL draws into (more than the points on a high-density display).
    glm::ivec2 drawable_size() const;
    // Whether any of it can be seen: not minimised, not hidden.
    bool shown() const;
    // Swaps paced by the display's refresh (on), or at once (off). False when the display
    // gives no pacing: then only the caller's own wait paces the frames.
    bool set_vsync(bool on);
    void swap();

    // Whether it is full screen, by F11 or by the desktop's own doing.
    bool full_screen() const;
    // Full screen on the desktop's display, or back to the window it was.
    void toggle_full_screen();
    // After the window's events: notes its size and place while it is a plain window, which is
    // what it goes back to from full screen or maximised, whoever made it so (F11, the desktop).
    void note_place();
    // How it stands now, for the next start: its plain window's size and place, and whether it
    // is maximised or full screen.
    WindowSettings place() const;
    // The window's icon from a PNG file; false (the desktop's own icon stays) when it cannot be read.
    bool set_icon(const std::filesystem::path& png);

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    WindowSettings plain_;
};

}  // namespace wh::window
