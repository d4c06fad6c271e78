#pragma once
// The "GAMEPLAY" scene: the animal transport mode, ten levels.

namespace wh {
class Engine;
}

namespace wh::content {

void build_gameplay_scene(Engine& engine);

}  // namespace wh::content
