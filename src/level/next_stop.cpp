#include "level/next_stop.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene_object.h"
#include "platform/ui_text.h"

namespace wh {

const SceneObject* NextStop::ahead(const RefList<SceneObject>& stops, const SceneObject& from)
{
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const SceneObject* stop = stops.get_if(static_cast<long long>(i));
        if (stop == nullptr || !stop->active_in_hierarchy()) continue;
        const glm::vec3 heading = stop->rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        const glm::vec3 beyond = from.position() - stop->position();
        if (heading.x * beyond.x + heading.z * beyond.z <= 0.0f) return stop;
    }
    return nullptr;
}

std::string NextStop::said(float metres)
{
    return "Next stop: " + std::to_string(std::lround(std::max(0.0f, metres))) + " m";
}

void NextStop::update()
{
    std::string now;
    if (const SceneObject* stop = ahead(stops, *truck)) {
        const glm::vec3 apart = stop->position() - truck->position();
        now = said(std::sqrt(apart.x * apart.x + apart.z * apart.z));
    }
    TextBase& shown = *distance;
    if (shown.text != now) shown.text = std::move(now);
}

}  // namespace wh
