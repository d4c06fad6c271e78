#pragma once
// Every icon of the game as a small vector drawing, made of the ImGui draw list's shapes (which
// compile to WebAssembly with the rest of the window), so a picture reads as what it is without
// any picture file: a padlock, a speaker with its word, a tall green accelerator and a wide red
// brake, a pair of steering arrows, a steering wheel that turns, a stick whose knob follows the
// finger, eight people, eight flags, open and locked level tiles, a coin, a truck in a skin's
// paint and the choices of controls.
//
// An icon draws over a tile of its own (tile_colour: the window's palette by what the picture
// means, never by name) that fills the box; the drawing keeps to a square in the box's middle,
// so a wide box frames it with the tile. The variant tells pictures of one icon apart: each
// person, each flag's design, each level tile's sky, a skin's pattern.

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/colour.h"
#include "platform/roles.h"

struct ImDrawList;
struct ImFont;

namespace wh::window {

struct IconStyle {
    float shade = 1.0f;  // a button's light: below 1 for pressed or not interactable
    float alpha = 1.0f;
    float rounding = 0.0f;  // of the tile's corners, in window pixels
    float turn = 0.0f;      // a steering wheel's turn, radians clockwise
    glm::vec2 knob{0.0f};   // a stick's knob, -1..1 each way from its middle (+y down)
};

// Where a labelled picture button's label goes.
enum class LabelPlace : unsigned char {
    over,   // centred over the picture (or beside it, on a wide button)
    badge,  // on a dark badge along the picture's bottom: a level tile's number
    below,  // under the picture, both on a tile of the image's colour: a choice of controls
};

class IconPainter {
public:
    explicit IconPainter(ImFont* font) : font_(font) {}

    // The tile an icon stands on, before the image's own colour tints it.
    static Colour tile_colour(Icon icon, std::uint8_t variant);
    static LabelPlace label_place(Icon icon);
    // The tile, then the drawing, in the box [min, max] (window pixels); `tint` is the image's
    // colour (a truck's paint for a skin).
    void paint(ImDrawList& list, Icon icon, std::uint8_t variant, const glm::vec2& min, const glm::vec2& max,
               const Colour& tint, const IconStyle& style) const;

private:
    ImFont* font_;
};

}  // namespace wh::window
