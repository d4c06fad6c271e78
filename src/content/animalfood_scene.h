#pragma once
// The "AnimalFood" scene: the animal feeding mode, five levels.

namespace wh {
class Engine;
}

namespace wh::content {

void build_animalfood_scene(Engine& engine);

}  // namespace wh::content
