#include "content/scenes.h"

#include "ads/reward_delivery.h"
#include "content/animalfood_scene.h"
#include "content/gameplay_scene.h"
#include "content/mainmenu_scene.h"
#include "content/profile_scene.h"
#include "content/splash_scene.h"
#include "platform/scene_registry.h"
#include "core/scene_names.h"
#include "feeding/aniamlfood.h"
#include "transport/gameplay.h"

namespace wh::content {

void add_scenes(SceneRegistry& registry)
{
    // The advertising manager grants an opening's fast-forward through this table, which the
    // modes above it fill in.
    reward_targets().transport_level = &GAMEPLAY::reward_opening;
    reward_targets().feeding_level = &ANIAMLFOOD::reward_opening;

    registry.add(scenes::splash, build_splash_scene);
    registry.add(scenes::profile, build_profile_scene);
    registry.add(scenes::MainMenu, build_mainmenu_scene);
    registry.add(scenes::GAMEPLAY, build_gameplay_scene);
    registry.add(scenes::AnimalFood, build_animalfood_scene);
}

}  // namespace wh::content
