#include "content/scenes.h"

#include "content/gameplay_scene.h"
#include "platform/scene_registry.h"

namespace wh::content {

void add_scenes(SceneRegistry& registry) { registry.add("GAMEPLAY", build_gameplay_scene); }

}  // namespace wh::content
