#include "content/scenes.h"

#include "ads/reward_delivery.h"
#include "content/animalfood_scene.h"
#include "content/gameplay_scene.h"
#include "content/mainmenu_scene.h"
#include "content/profile_scene.h"
#include "content/splash_scene.h"
#include "content/artwork.h"
#include "platform/engine.h"
#include "platform/scene_registry.h"
#include "core/scene_names.h"
#include "feeding/aniamlfood.h"
#include "shell/sound_setting.h"
#include "transport/gameplay.h"

namespace wh::content {

namespace {

// Every scene starts with the game's artwork known by its looks and the player's sound setting
// in force.
SceneRegistry::Builder with_looks_and_sound(void (*build)(Engine&))
{
    return [build](Engine& engine) {
        add_looks(engine.looks());
        apply_sound_setting(engine);
        build(engine);
    };
}

}  // namespace

void add_scenes(SceneRegistry& registry)
{
    // The advertising manager grants an opening's fast-forward through this table, which the
    // modes above it fill in.
    reward_targets().transport_level = &GAMEPLAY::reward_opening;
    reward_targets().feeding_level = &ANIAMLFOOD::reward_opening;

    registry.add(scenes::splash, with_looks_and_sound(build_splash_scene));
    registry.add(scenes::profile, with_looks_and_sound(build_profile_scene));
    registry.add(scenes::MainMenu, with_looks_and_sound(build_mainmenu_scene));
    registry.add(scenes::GAMEPLAY, with_looks_and_sound(build_gameplay_scene));
    registry.add(scenes::AnimalFood, with_looks_and_sound(build_animalfood_scene));
}

}  // namespace wh::content
