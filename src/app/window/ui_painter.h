#pragma once
// Draws the game's UI from the frame view (its elements in draw order, on the canvas scaled to
// the window) into an ImGui draw list.
//
// Each image draws by its role: a plain block of its colour; a rounded frame (a panel, a button,
// a bar's track); a bar filled left to right; a text field, outlined while it is typed into; a
// picture, drawn by the icon painter over a tile from the palette. A labelled button with a
// picture much wider than tall shows the icon at its left and the label beside it; a level tile
// shows its number on a badge along its bottom, and a choice of controls its name under its
// picture. The player's current choice carries a white ring and a green tick. Texts are
// centred in their rectangle, wrapped and, when a text is too long for its box, made smaller
// until it fits, so nothing spills out of its panel; a rich text draws each run at its size.
// Buttons light up under the pointer, sink while pressed and grey out when not interactable; the
// button the gamepad's highlight is on carries a thick pink ring, drawn over everything.

#include <string>

#include <glm/vec2.hpp>

#include "app/window/icon_painter.h"

struct ImDrawList;
struct ImFont;

namespace wh {

class FrameView;

namespace window {

class UiPainter {
public:
    explicit UiPainter(ImFont* font) : font_(font), icons_(font) {}

    void draw(const FrameView& view, ImDrawList& list, const glm::vec2& window) const;

    // Draws `text` centred in the box, wrapped and shrunk to fit, `size` pixels high at most.
    void centred_text(ImDrawList& list, const glm::vec2& min, const glm::vec2& max, const std::string& text,
                      float size, unsigned colour) const;

private:
    ImFont* font_;
    IconPainter icons_;
};

}  // namespace window
}  // namespace wh
