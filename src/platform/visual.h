#pragma once
// What the player sees of a scene object: one simple shape or a compound of them, drawn at the
// object's world pose while the object is active in the hierarchy.
//
// Each part is a shape centred at `offset` in the object's own frame (+X right, +Y up, +Z ahead),
// spanning `size` along those axes, in its own colour:
//   box       — size.x × size.y × size.z;
//   sphere    — the ellipsoid inside that box;
//   cylinder  — upright along +Y: size.y high, size.x across and size.z deep;
//   plane     — flat, facing +Y: size.x × size.z (size.y is ignored).
// A material, when the visual has one, tints every part by its colour and covers it with its main
// texture. The material is shared (Materials), never copied.

#include <memory>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/colour.h"
#include "platform/component.h"
#include "platform/material.h"

namespace wh {

enum class VisualShape : unsigned char { box, sphere, cylinder, plane };
std::span<const char* const> enum_names(VisualShape);

struct VisualPart {
    VisualShape shape = VisualShape::box;
    glm::vec3 size{1.0f};
    Colour colour;
    glm::vec3 offset{0.0f};
};

class Visual : public Component {
    WH_COMPONENT(Visual)
public:
    std::vector<VisualPart> parts;
    std::shared_ptr<Material> material;  // may be absent

    // Adds a part; a visual of one part is a simple shape.
    Visual& add(VisualShape shape, const glm::vec3& size, const Colour& colour, const glm::vec3& offset = {});

    // The box in the object's own frame that holds every part ({0,0} for no parts).
    struct Bounds {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };
    Bounds local_bounds() const;

    WH_FIELDS(parts, material)
};

}  // namespace wh
