#pragma once
// Small helpers the scene builders share: objects, markers, panels and buttons.

#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/ui_button.h"
#include "shell/loading.h"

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

// The scene's loader: a loading screen (off) with an empty bar and a percentage text.
Loading& loader(Engine& engine);
// A trigger volume tagged `tag`: a box of `size` on a new object under `parent`.
Collider& volume(Engine& engine, std::string name, SceneObject* parent, const std::string& tag, glm::vec3 size);

}  // namespace wh::content
