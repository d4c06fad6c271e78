#pragma once
// The "profile" scene: avatar, flag and player name, at every launch.

namespace wh {
class Engine;
}

namespace wh::content {

void build_profile_scene(Engine& engine);

}  // namespace wh::content
