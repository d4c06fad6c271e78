#include "content/scene_kit.h"

namespace wh::content {

SceneObject& object(Engine& engine, std::string name, SceneObject* parent, bool active)
{
    SceneObject& o = engine.create_object(std::move(name), parent);
    o.set_active(active);
    return o;
}

SceneObject& marker(Engine& engine, std::string name, SceneObject* parent, const Place& place)
{
    SceneObject& m = object(engine, std::move(name), parent);
    m.set_position(place.position);
    m.set_rotation(from_euler_degrees({0.0f, place.yaw, 0.0f}));
    return m;
}

Button& button(Engine& engine, std::string name, SceneObject* parent, Component& target, std::string handler,
               std::optional<int> argument)
{
    return object(engine, std::move(name), parent).add<Button>().calls(target, std::move(handler), argument);
}

}  // namespace wh::content
