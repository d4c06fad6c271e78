#pragma once
// The "splash" scene, the first the game opens.

namespace wh {
class Engine;
}

namespace wh::content {

void build_splash_scene(Engine& engine);

}  // namespace wh::content
