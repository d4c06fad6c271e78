#include "app/window/gl_window.h"

#include <SDL.h>

#include <string>

#include "app/window/window_error.h"

namespace wh::window {

GlWindow::GlWindow(int width, int height)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("Wildhaul", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr)
        throw WindowError("cannot open a window (" + std::string(SDL_GetError()) + "); try --headless");
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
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

bool GlWindow::set_vsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0 && on; }

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace wh::window
