#pragma once
// A collider: a box or a sphere on a scene object, solid or a trigger volume. Each physics step
// reports enter, stay and leave between a trigger and any other collider to the components of
// both objects (Component::on_trigger_enter / _stay / _leave, with the other collider).

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/component.h"

namespace wh {

class Collider : public Component {
    WH_COMPONENT(Collider)
public:
    enum class Shape { box, sphere };

    Shape shape = Shape::box;
    glm::vec3 size{1.0f};    // box: full extents along the world axes
    float radius = 0.5f;     // sphere
    glm::vec3 center{0.0f};  // offset from the object's position
    bool trigger = false;

    // The collider's centre in the world.
    glm::vec3 world_center() const;
    // Half extents of the world-axis box around the collider.
    glm::vec3 half_extents() const;

    WH_FIELDS(shape, size, radius, center, trigger, proxy_)

    friend std::span<const char* const> enum_names(Shape)
    {
        static constexpr const char* names[] = {"box", "sphere"};
        return names;
    }

private:
    friend class Physics;
    std::uint32_t proxy_ = 0xffffffffu;  // physics's record of it; none until it joins
};

}  // namespace wh
