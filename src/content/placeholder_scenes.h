#pragma once
// NOTE: stand-ins for the profile screen and the main menu, so that the splash and the end of
// the transport mode have somewhere to go until those scenes are built. Each holds its loader
// and nothing else.

namespace wh {
class Engine;
}

namespace wh::content {

void build_placeholder_scene(Engine& engine);

}  // namespace wh::content
