#include "app/window/input_mapper.h"

#include <SDL.h>

#include <cstring>
#include <utility>

namespace wh::window {

namespace {

glm::vec2 at(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

void InputMapper::add(const SDL_Event& event, bool panel_has_mouse)
{
    using Key = PlayerInput::Key;
    if (input_.quit) return;
    std::vector<PlayerInput::Event>& events = input_.events;
    switch (event.type) {
    case SDL_QUIT: input_.quit = true; break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST: events.push_back(PlayerInput::Background{true}); break;
        case SDL_WINDOWEVENT_RESTORED:
            input_.redraw = true;
            events.push_back(PlayerInput::Background{false});
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: events.push_back(PlayerInput::Background{false}); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: input_.redraw = true; break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
        switch (event.key.keysym.sym) {
        case SDLK_F1: events.push_back(PlayerInput::KeyPress{Key::debug_panel}); break;
        case SDLK_F11: events.push_back(PlayerInput::KeyPress{Key::full_screen}); break;
        case SDLK_ESCAPE: events.push_back(PlayerInput::KeyPress{Key::escape}); break;
        case SDLK_BACKSPACE: events.push_back(PlayerInput::KeyPress{Key::backspace}); break;
        case SDLK_RETURN: events.push_back(PlayerInput::KeyPress{Key::enter}); break;
        default: break;
        }
        break;
    case SDL_TEXTINPUT: {
        static_assert(sizeof(event.text.text) <= sizeof(PlayerInput::Text::utf8));
        PlayerInput::Text text;
        std::memcpy(text.utf8.data(), event.text.text, sizeof(event.text.text));
        text.utf8.back() = '\0';
        events.push_back(text);
        break;
    }
    case SDL_MOUSEMOTION:
        events.push_back(PlayerInput::PointerMove{at(event.motion.x, event.motion.y), at(event.motion.xrel, event.motion.yrel)});
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !panel_has_mouse)
            events.push_back(PlayerInput::PointerDown{at(event.button.x, event.button.y)});
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) events.push_back(PlayerInput::PointerUp{at(event.button.x, event.button.y)});
        break;
    default: break;
    }
}

PlayerInput InputMapper::take(const std::uint8_t* keys)
{
    PlayerInput out = std::exchange(input_, {});
    out.held.ahead = keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W];
    out.held.back = keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_S];
    out.held.left = keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A];
    out.held.right = keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D];
    return out;
}

}  // namespace wh::window
