#pragma once
// Every scene of the build, by its exact name, and the game's statics that a fresh engine resets
// (whoever adds the scenes to an engine gives it reset_program_statics too).

#include "content/program_statics.h"

namespace wh {
class SceneRegistry;
}

namespace wh::content {

void add_scenes(SceneRegistry& registry);

// The scene the platform opens at application start.
inline constexpr const char* first_scene = "splash";

}  // namespace wh::content
