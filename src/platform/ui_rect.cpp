/*
 * Turns anchors and offsets into rectangles and lists the active elements in draw order.
 * in_window() sizes a canvas to the window's shape, layout() climbs to the outermost UiRect and
 * applies within() on the way back down, and the result is scaled to window pixels. No rectangle
 * is stored, so a changed anchor or parent shows in the next call.
 */
#include "platform/ui_rect.h"

#include <algorithm>

#include "platform/engine.h"

namespace wh {

bool ScreenRect::contains(const ScreenRect& inner, float slack) const
{
    return inner.min.x >= min.x - slack && inner.min.y >= min.y - slack && inner.max.x <= max.x + slack &&
           inner.max.y <= max.y + slack;
}

bool ScreenRect::overlaps(const ScreenRect& other) const
{
    return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
}

UiRect& UiRect::pin(const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& offset)
{
    anchor_min = anchor_max = anchor;
    // For anchor {1,0}, size {200,100} and offset {-40,40}, offset_min is {-240,40} and offset_max
    // {-40,140}: the right edge stays 40 px inside the parent's.
    offset_min = offset - anchor * size;
    offset_max = offset_min + size;
    return *this;
}

UiRect& UiRect::stretch(float left, float top, float right, float bottom)
{
    anchor_min = {0.0f, 0.0f};
    anchor_max = {1.0f, 1.0f};
    offset_min = {left, top};
    // Offsets run right and down, so positive right and bottom margins must be negated to move
    // inwards.
    offset_max = {-right, -bottom};
    return *this;
}

float UiRect::scale(const glm::vec2& window)
{
    return std::min(window.x / reference.x, window.y / reference.y);
}

const UiRect* UiRect::parent_rect() const
{
    for (const SceneObject* o = object().parent(); o != nullptr; o = o->parent())
        if (const auto* r = o->get<UiRect>()) return r;
    return nullptr;
}

ScreenRect UiRect::layout(const glm::vec2& canvas) const
{
    const UiRect* parent = parent_rect();
    return within(parent != nullptr ? parent->layout(canvas) : ScreenRect{{0.0f, 0.0f}, canvas});
}

ScreenRect UiRect::within(const ScreenRect& outer) const
{
    const glm::vec2 size = outer.size();
    return {outer.min + anchor_min * size + offset_min, outer.min + anchor_max * size + offset_max};
}

ScreenRect UiRect::in_window(const glm::vec2& window) const
{
    const float s = scale(window);
    // A window with no width or height gives an empty rectangle, and the division below never sees
    // zero.
    if (s <= 0.0f) return {};
    // At 1024 × 768 the scale is about 0.533, so the canvas is 1920 × 1440.
    const ScreenRect r = layout(window / s);
    return {r.min * s, r.max * s};
}

std::vector<UiRect*> ui_draw_order(const Engine& engine)
{
    std::vector<UiRect*> out;
    std::vector<SceneObject*> stack;
    // The stack pops from the back: kept roots go in first so that they come out last.
    const std::vector<SceneObject*> all = engine.objects();
    for (bool kept : {true, false})
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->parent() == nullptr && (*it)->kept_across_loads() == kept) stack.push_back(*it);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->active_in_hierarchy()) continue;  // nor anything under it
        if (auto* r = o->get<UiRect>()) out.push_back(r);
        const auto& children = o->children();
        // Pushed last to first, so the first child pops next and its whole subtree comes before
        // its sibling.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

}  // namespace wh
