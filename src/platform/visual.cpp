/*
 * Builds a visual from parts and measures the box around them.
 */
#include "platform/visual.h"

#include <glm/common.hpp>

namespace wh {

std::span<const char* const> enum_names(VisualShape)
{
    // Indexed by enum value, so the names must keep the order of VisualShape.
    static constexpr const char* names[] = {"box", "sphere", "cylinder", "plane"};
    return names;
}

Visual& Visual::add(VisualShape shape, const glm::vec3& size, const Colour& colour, const glm::vec3& offset)
{
    parts.push_back({shape, size, colour, offset});
    return *this;
}

Visual::Bounds Visual::local_bounds() const
{
    if (parts.empty()) return {};
    // Starting at the first part's offset, not at zero, keeps the object's origin out of the box
    // when no part reaches it.
    Bounds b{parts.front().offset, parts.front().offset};
    for (const VisualPart& p : parts) {
        glm::vec3 half = p.size * 0.5f;
        if (p.shape == VisualShape::plane) half.y = 0.0f;
        b.min = glm::min(b.min, p.offset - half);
        b.max = glm::max(b.max, p.offset + half);
    }
    return b;
}

}  // namespace wh
