#pragma once
// Every scene of the build, by its exact name.

namespace wh {
class SceneRegistry;
}

namespace wh::content {

void add_scenes(SceneRegistry& registry);

// The scene the platform opens at application start.
inline constexpr const char* first_scene = "splash";

}  // namespace wh::content
