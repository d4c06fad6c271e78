#pragma once
// The "MainMenu" scene: main menu, settings, quit confirmation, garage, mode and level selection.

namespace wh {
class Engine;
}

namespace wh::content {

void build_mainmenu_scene(Engine& engine);

}  // namespace wh::content
