#include "content/scene_kit.h"

#include "platform/ui_image.h"
#include "platform/ui_text.h"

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

Loading& loader(Engine& engine)
{
    SceneObject& holder = object(engine, "Loading");
    Loading& loading = holder.add<Loading>();
    SceneObject& screen = object(engine, "Loading screen", &holder, false);
    Image& bar = object(engine, "Loading bar", &screen).add<Image>();
    bar.set_fill(0.0f);  // every loading bar starts empty
    loading.loadingScreen = &screen;
    loading.loadingSlider = &bar;
    loading.loadingText = &object(engine, "Loading percent", &screen).add<RichText>();
    return loading;
}

Collider& volume(Engine& engine, std::string name, SceneObject* parent, const std::string& tag, glm::vec3 size)
{
    SceneObject& o = object(engine, std::move(name), parent);
    o.set_tag(tag);
    Collider& c = o.add<Collider>();
    c.size = size;
    c.trigger = true;
    return c;
}

}  // namespace wh::content
