/*
 * Gathers SDL events into the PlayerInput of one pass. add() is called for each event and either
 * queues it in order or updates lasting state: the fingers down, the gamepad's axes and whether
 * the gamepad was used last. take() ends the pass, handing over the queue with a snapshot of that
 * state and of the driving keys, and starts an empty queue.
 */
#include "app/window/input_mapper.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace wh::window {

namespace {

glm::vec2 at(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// An axis's value, -1..1 (0..1 for a trigger), with its dead zone round rest taken out and the
// rest of its travel stretched over the whole range.
float beyond_dead_zone(std::int16_t value, float dead_zone)
{
    // The lowest reading, -32768, divides to just under -1, hence the clamp.
    const float v = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
    // With a dead zone of 0.2, a reading of 0.6 gives 0.4 / 0.8 = 0.5 and one of 0.2 gives 0, so
    // the value grows from zero without a jump. The dead zone must stay below 1.
    const float over = std::abs(v) - dead_zone;
    return over <= 0.0f ? 0.0f : std::copysign(over / (1.0f - dead_zone), v);
}

}  // namespace

void InputMapper::add(const SDL_Event& event, bool panel_has_mouse)
{
    using Key = PlayerInput::Key;
    // Once quit is seen, the rest of the pass's events are dropped.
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
        // Keys, mouse movement and mouse presses pass control back from the gamepad, which hides
        // its highlight.
        gamepad_ = false;
        // Only one-shot keys are queued; the driving keys are read as held state in take().
        // Repeats are not filtered, so a held Backspace goes on erasing.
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
        // Keeps the copy below within utf8. The last byte is then set to zero, since the text is
        // read as a C string.
        static_assert(sizeof(event.text.text) <= sizeof(PlayerInput::Text::utf8));
        PlayerInput::Text text;
        std::memcpy(text.utf8.data(), event.text.text, sizeof(event.text.text));
        text.utf8.back() = '\0';
        events.push_back(text);
        break;
    }
    case SDL_MOUSEMOTION:
        gamepad_ = false;
        events.push_back(PlayerInput::PointerMove{at(event.motion.x, event.motion.y), at(event.motion.xrel, event.motion.yrel)});
        break;
    case SDL_MOUSEBUTTONDOWN:
        gamepad_ = false;
        // Only the press is withheld from the game when the panel has the mouse. The lift below
        // always goes through, so a press begun on the game and let go over the panel still ends.
        if (event.button.button == SDL_BUTTON_LEFT && !panel_has_mouse)
            events.push_back(PlayerInput::PointerDown{at(event.button.x, event.button.y)});
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) events.push_back(PlayerInput::PointerUp{at(event.button.x, event.button.y)});
        break;
    case SDL_FINGERDOWN:
    // Kept as state, not as events: a finger that goes down and lifts between two calls of take()
    // never shows in its list.
    case SDL_FINGERMOTION: fingers_[event.tfinger.fingerId] = {event.tfinger.x, event.tfinger.y}; break;
    case SDL_FINGERUP: fingers_.erase(event.tfinger.fingerId); break;
    case SDL_CONTROLLERAXISMOTION: pad_axis(event.caxis.axis, event.caxis.value); break;
    case SDL_CONTROLLERBUTTONDOWN:
        // Any button counts as using the gamepad, even one with no action below.
        gamepad_ = true;
        switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: events.push_back(PlayerInput::PadMove{PlayerInput::Direction::up}); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: events.push_back(PlayerInput::PadMove{PlayerInput::Direction::down}); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: events.push_back(PlayerInput::PadMove{PlayerInput::Direction::left}); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            events.push_back(PlayerInput::PadMove{PlayerInput::Direction::right});
            break;
        case SDL_CONTROLLER_BUTTON_A: events.push_back(PlayerInput::PadPress{}); break;
        // Start takes Escape's path, so it also leaves a focused text field first.
        case SDL_CONTROLLER_BUTTON_START: events.push_back(PlayerInput::KeyPress{Key::escape}); break;
        default: break;
        }
        break;
    // A stick held as its gamepad is unplugged lets go, or the truck would drive on by itself.
    case SDL_CONTROLLERDEVICEREMOVED: pad_ = {}; break;
    default: break;
    }
}

void InputMapper::pad_axis(std::uint8_t axis, std::int16_t value)
{
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: pad_.steer = beyond_dead_zone(value, stick_dead_zone); break;
    case SDL_CONTROLLER_AXIS_LEFTY: pad_.ahead = -beyond_dead_zone(value, stick_dead_zone); break;  // +y is down
    // A trigger has no negative side, so anything below rest counts as zero.
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: pad_.accelerator = std::max(0.0f, beyond_dead_zone(value, trigger_dead_zone)); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: pad_.brake = std::max(0.0f, beyond_dead_zone(value, trigger_dead_zone)); break;
    default: return;
    }
    // Noise inside the dead zones leaves pad_ at zero and does not take over from the mouse or
    // keys. Coming back to rest does not clear the flag either.
    if (pad_ != PlayerInput::PadAxes{}) gamepad_ = true;
}

PlayerInput InputMapper::take(const std::uint8_t* keys)
{
    // Empties the queue and resets quit and redraw together. The fingers, pad_ and gamepad_ stay,
    // since a finger or stick held still sends no new events.
    PlayerInput out = std::exchange(input_, {});
    for (const auto& [id, at] : fingers_) out.fingers.push_back({id, at});
    // Scancodes name places on the keyboard, so W, A, S and D keep their shape on other layouts.
    // The array must reach the highest scancode read here, as SDL's own keyboard state does.
    out.held.ahead = keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W];
    out.held.back = keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_S];
    out.held.left = keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A];
    out.held.right = keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D];
    out.pad = pad_;
    out.gamepad = gamepad_;
    return out;
}

}  // namespace wh::window
