#pragma once
// What the player did during one pass of the window's loop, in the game's terms rather than
// SDL's: the window's events, the keys the game answers, the pointer and the text typed, in the
// order they came (a press and its release in one pass stay a tap), and the driving keys held
// when the pass began its steps; and the gamepad's: its D-pad and buttons among the events, its
// sticks and triggers as they stand. The input mapper makes it; the input applier plays it.

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "app/window/driving_input.h"

namespace wh::window {

struct PlayerInput {
    enum class Key { escape, debug_panel, backspace, enter, full_screen };
    struct KeyPress {
        Key key;
        bool operator==(const KeyPress&) const = default;
    };
    // A piece of text typed, NUL-terminated, as long as the system hands it over at most.
    struct Text {
        std::array<char, 32> utf8{};
        bool operator==(const Text&) const = default;
    };
    // Positions in window points; `moved` is the motion since the last event.
    struct PointerMove {
        glm::vec2 at;
        glm::vec2 moved;
        bool operator==(const PointerMove&) const = default;
    };
    struct PointerDown {
        glm::vec2 at;
        bool operator==(const PointerDown&) const = default;
    };
    struct PointerUp {
        glm::vec2 at;
        bool operator==(const PointerUp&) const = default;
    };
    // The window went out of the player's way (minimised, focus lost) or came back.
    struct Background {
        bool on;
        bool operator==(const Background&) const = default;
    };
    // The gamepad's D-pad: the highlight moves to the next button that way.
    enum class Direction { up, down, left, right };
    struct PadMove {
        Direction to;
        bool operator==(const PadMove&) const = default;
    };
    // The gamepad's A: the highlighted button is pressed.
    struct PadPress {
        bool operator==(const PadPress&) const = default;
    };
    using Event = std::variant<KeyPress, Text, PointerMove, PointerDown, PointerUp, Background, PadMove, PadPress>;

    // The gamepad's left stick (each axis -1..1, `ahead` positive when pushed up) and its
    // triggers (0..1), with a dead zone round rest.
    struct PadAxes {
        float steer = 0.0f;
        float ahead = 0.0f;
        float accelerator = 0.0f;  // the right trigger
        float brake = 0.0f;        // the left trigger
        bool operator==(const PadAxes&) const = default;
    };

    // A finger on a touch screen: SDL's id for it while it is down, and where it is, as
    // fractions (0..1) of the window.
    struct Finger {
        std::int64_t id;
        glm::vec2 at;
        bool operator==(const Finger&) const = default;
    };
    std::vector<Event> events;
    // Every finger on a touch screen as the pass ends. The first finger is the pointer too (SDL
    // makes mouse events of it); the fingers drive the on-screen controls together, two thumbs
    // at once.
    std::vector<Finger> fingers;
    bool quit = false;    // the window was closed: nothing after that counts
    bool redraw = false;  // exposed, resized or shown again: what was drawn is gone
    DriveKeys held;
    PadAxes pad;
    // The gamepad is what the player used last (not the mouse or the keys): its highlight shows.
    bool gamepad = false;
};

}  // namespace wh::window
