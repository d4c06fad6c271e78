#pragma once
// Every scene of the build, by its exact name.

namespace wh {
class SceneRegistry;
}

namespace wh::content {

void add_scenes(SceneRegistry& registry);

}  // namespace wh::content
