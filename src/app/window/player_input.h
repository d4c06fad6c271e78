#pragma once
// What the player did during one pass of the window's loop, in the game's terms rather than
// SDL's: the window's events, the keys the game answers, the pointer and the text typed, in the
// order they came (a press and its release in one pass stay a tap), and the driving keys held
// when the pass began its steps. The input mapper makes it; the input applier plays it.

#include <array>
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
    using Event = std::variant<KeyPress, Text, PointerMove, PointerDown, PointerUp, Background>;

    std::vector<Event> events;
    bool quit = false;    // the window was closed: nothing after that counts
    bool redraw = false;  // exposed, resized or shown again: what was drawn is gone
    DriveKeys held;
};

}  // namespace wh::window
