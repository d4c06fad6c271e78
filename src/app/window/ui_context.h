#pragma once
// Dear ImGui in the window: its context, its SDL2 and OpenGL ES 3.0 backends, and the two fonts
// (the built-in one for the debug panel, DejaVu Sans Bold rasterised large for the game's UI).
// Needs a live GlWindow.

#include <optional>

#include <glm/vec2.hpp>

#include "app/window/gl_window.h"

struct ImFont;
union SDL_Event;

namespace wh::window {

class UiContext {
public:
    // Throws WindowError when a backend does not start.
    explicit UiContext(GlWindow& window);
    ~UiContext();
    UiContext(const UiContext&) = delete;
    UiContext& operator=(const UiContext&) = delete;

    ImFont* ui_font() const { return ui_font_; }
    // Every event goes here first: the debug panel's windows read them.
    void process(const SDL_Event& event);
    // Whether the pointer is over one of ImGui's own windows (the debug panel), so a press
    // there is the panel's and not the game's.
    bool wants_mouse() const;

    // A frame to draw into: begin, draw, end (which renders it). `pointer`, when given, stands
    // in for the real one, which the backend polls: a script's tap is where the script put it.
    void begin_frame(const std::optional<glm::vec2>& pointer);
    void end_frame();

private:
    void shut_down();

    ImFont* ui_font_ = nullptr;
    bool sdl_backend_ = false;
    bool gl_backend_ = false;
};

}  // namespace wh::window
