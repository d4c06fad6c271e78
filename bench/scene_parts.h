#pragma once
// Pieces the engine benchmarks build their scenes from.

#include <cmath>
#include <type_traits>

#include <glm/vec3.hpp>

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/rigid_body.h"
#include "platform/vehicle_controller.h"

namespace wh::bench {

// `count` trigger volumes, 6 m boxes, on a circle of `radius` round the origin; each object gets
// a T too, when one is named.
template <class T = void>
void add_volume_ring(Engine& engine, int count, float radius)
{
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(count);
        SceneObject& o = engine.create_object("volume");
        o.set_position({radius * std::cos(a), 0.0f, radius * std::sin(a)});
        auto& c = o.add<Collider>();
        c.size = {6.0f, 4.0f, 6.0f};
        c.trigger = true;
        if constexpr (!std::is_void_v<T>) o.add<T>();
    }
}

// A truck at `at`, its input held: it drives circles.
inline SceneObject& add_driving_truck(Engine& engine, glm::vec3 at, float throttle, float steering)
{
    SceneObject& truck = engine.create_object("truck");
    truck.set_position(at);
    truck.add<Collider>().size = {2.0f, 2.0f, 4.0f};
    truck.add<RigidBody>();
    auto& car = truck.add<VehicleController>();
    car.throttle = throttle;
    car.steering = steering;
    return truck;
}

}  // namespace wh::bench
