#pragma once
// Where a UI element (panel, image, text, button) stands: a rectangle on the reference canvas of
// 1920 × 1080, anchored to its parent's rectangle so that it scales to any window.
//
// Coordinates run right and down from the top-left corner. The parent's rectangle is that of the
// nearest ancestor with a UiRect, or the whole canvas. `anchor_min` and `anchor_max` are points
// of the parent's rectangle as fractions of it (0..1 on each axis); the element's top-left corner
// sits at anchor_min moved by `offset_min`, its bottom-right at anchor_max moved by `offset_max`,
// both in canvas pixels. Equal anchors pin a fixed-size element to one point of its parent;
// anchors apart stretch it with the parent.
//
// A window of any other size scales the canvas by s = min(width / 1920, height / 1080), so the
// whole reference canvas always fits: at 4:3 the canvas is 1920 wide and taller than 1080, at
// 21:9 it is 1080 high and wider than 1920, and elements move out with their anchors into the
// extra room. A layout that fits 1920 × 1080 therefore fits every window, nothing cut off.
//
// Draw order is hierarchy order: a parent before its children, siblings in order (ui_draw_order).
// The loaded scene's roots come first and the roots kept across loads last: what outlives its
// scene (the advertising manager's panels) is an overlay, and must cover whatever scene is up.
// On one object the image comes first, then the text or the button's label over it.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/component.h"

namespace wh {

class Engine;

// An axis-aligned rectangle, top-left `min` and bottom-right `max`.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    // Whether `inner` lies within this rectangle, allowing `slack` pixels for rounding.
    bool contains(const ScreenRect& inner, float slack = 0.01f) const;
    // Whether the two share any area (touching edges do not).
    bool overlaps(const ScreenRect& other) const;

    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

class UiRect : public Component {
    WH_COMPONENT(UiRect)
public:
    static constexpr glm::vec2 reference{1920.0f, 1080.0f};

    glm::vec2 anchor_min{0.5f};
    glm::vec2 anchor_max{0.5f};
    glm::vec2 offset_min{0.0f};
    glm::vec2 offset_max{0.0f};

    // A fixed `size` at one point of the parent: the element's own point `anchor` (top-left
    // {0,0}, centre {0.5,0.5}, bottom-right {1,1}) sits on the parent's same point, moved by
    // `offset`. So {1,0} with offset {-40,40} keeps a corner element 40 px in from the top right.
    UiRect& pin(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& offset = {});
    // Fills the parent but for the margins, in canvas pixels.
    UiRect& stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

    // The rectangle in window pixels, for a window of `window` pixels.
    ScreenRect in_window(const glm::vec2& window) const;
    // The rectangle on the reference canvas.
    ScreenRect on_canvas() const { return in_window(reference); }
    // Canvas pixels to window pixels.
    static float scale(const glm::vec2& window);
    // The nearest ancestor's UiRect, or nullptr when the parent is the canvas itself.
    const UiRect* parent_rect() const;
    // The rectangle inside a parent laid out at `outer`: one step of the layout, for a walk that
    // has its parents' rectangles already.
    ScreenRect within(const ScreenRect& outer) const;

    WH_FIELDS(reference, anchor_min, anchor_max, offset_min, offset_max)

private:
    // In canvas pixels, on a canvas of `canvas`.
    ScreenRect layout(const glm::vec2& canvas) const;
};

// Every UI element active in the hierarchy, in draw order.
std::vector<UiRect*> ui_draw_order(const Engine& engine);

}  // namespace wh
