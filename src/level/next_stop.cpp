#include "level/next_stop.h"

#include <algorithm>
#include <charconv>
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

std::string_view NextStop::said(float metres, std::array<char, 32>& out)
{
    constexpr std::string_view head = "Next stop: ", unit = " m";
    char* at = std::copy(head.begin(), head.end(), out.data());
    at = std::to_chars(at, out.data() + out.size() - unit.size(), std::lround(std::max(0.0f, metres))).ptr;
    at = std::copy(unit.begin(), unit.end(), at);
    return {out.data(), static_cast<std::size_t>(at - out.data())};
}

void NextStop::update()
{
    std::array<char, 32> out;
    std::string_view now;
    if (const SceneObject* stop = ahead(stops, *truck)) {
        const glm::vec3 apart = stop->position() - truck->position();
        now = said(std::sqrt(apart.x * apart.x + apart.z * apart.z), out);
    }
    distance->show(now);
}

}  // namespace wh
