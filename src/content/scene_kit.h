#pragma once
// Small helpers the scene builders share: objects, markers, panels and buttons.

#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/engine.h"
#include "platform/ui_button.h"

namespace wh::content {

struct Place {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;  // degrees about the up axis
};

// A plain object, switched on or off as the scene starts.
SceneObject& object(Engine& engine, std::string name, SceneObject* parent = nullptr, bool active = true);
// A marker: an object used only for its world pose.
SceneObject& marker(Engine& engine, std::string name, SceneObject* parent, const Place& place);
// A button object under `parent` whose click calls `handler` on `target`.
Button& button(Engine& engine, std::string name, SceneObject* parent, Component& target, std::string handler,
               std::optional<int> argument = std::nullopt);

}  // namespace wh::content
