#pragma once
// Every icon of the game as a small vector drawing, made of the ImGui draw list's shapes, so a
// picture reads as what it is without any picture file: a padlock, a speaker with its word, the
// pedals, the steering arrows, the wheel, the stick, faces, flags, level tiles, a coin.
//
// An icon draws over a tile of its own colour (tile_colour: a palette by icon, never by name)
// that fills the box; the drawing keeps to a square in the box's middle, so a wide box frames
// it with the tile. The variant tells pictures of one icon apart: each avatar's face, each
// flag's design, each level tile's sky.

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
};

class IconPainter {
public:
    explicit IconPainter(ImFont* font) : font_(font) {}

    // The tile an icon stands on, before the image's own colour tints it.
    static Colour tile_colour(Icon icon, std::uint8_t variant);
    // The tile, then the drawing, in the box [min, max] (window pixels); `tint` is the image's
    // colour.
    void paint(ImDrawList& list, Icon icon, std::uint8_t variant, const glm::vec2& min, const glm::vec2& max,
               const Colour& tint, const IconStyle& style) const;

private:
    ImFont* font_;
};

}  // namespace wh::window
