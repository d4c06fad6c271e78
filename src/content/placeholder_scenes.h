#pragma once
// NOTE: a stand-in for the feeding mode's scene, so that its level buttons have somewhere to
// go until that scene is built. It holds its loader and a note that the mode is on its way.

namespace wh {
class Engine;
}

namespace wh::content {

void build_placeholder_scene(Engine& engine);

}  // namespace wh::content
