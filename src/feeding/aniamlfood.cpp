#include "feeding/aniamlfood.h"

#include <array>
#include <string>

#include "ads/call_ads.h"
#include "core/progress.h"
#include "core/store_keys.h"
#include "feeding/animalfoodplayer.h"
#include "level/truck.h"
#include "level/view_distance.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/vehicle_controller.h"

namespace wh {

namespace {
constexpr int level_count = 5;
constexpr int last_level = 4;
constexpr int target_fps = 60;
constexpr float skip_speed = 20.0f;

// "gamesound": 0 sound on, 1 off; anything else leaves the scene's sound as it is.
constexpr int sound_on = 0;
constexpr int sound_off = 1;

// CHECKPOINT entries: the destination each level drives to once its engine starts (level 4 has
// no drive), and level 2's second half, shown on foot.
constexpr std::array<int, 4> drive_checkpoint{0, 1, 2, 4};
constexpr int level2_on_foot_checkpoint = 3;

// thirdperson entries.
constexpr int opening_walk = 0;
constexpr int on_foot = 1;

// The finish: when the unlock rule runs, how long the finishing cutscenes play, the complete
// panel's loading picture.
constexpr double unlock_delay = 0.5;
constexpr double feeding_cutscene = 8.0;  // the end of the feeding on foot, and level 1's finish
constexpr double level3_cutscene = 7.0;
constexpr double fireworks_time = 2.0;
constexpr double complete_panel_delay = 6.0;
constexpr double main_menu_delay = 0.2;  // after next on the last level
constexpr int complete_panel = 0;
}  // namespace

void reset_animalfood_statics()
{
    ANIAMLFOOD::_instance = nullptr;
    ANIMALFOODPLAYER::_instance = nullptr;
}

ANIAMLFOOD* ANIAMLFOOD::Instance() { return shared_instance(_instance); }

Component* ANIAMLFOOD::truck_component() { return ANIMALFOODPLAYER::Instance(); }

// ---- Set-up ---------------------------------------------------------------------------------

void ANIAMLFOOD::start()
{
    PreferenceStore& prefs = engine().prefs();
    if (prefs.get_int(keys::gamesound) == sound_on)
        GAMEPLAYSOUND->set_active(true);
    else if (prefs.get_int(keys::gamesound) == sound_off)
        GAMEPLAYSOUND->set_active(false);

    engine().set_game_speed(1.0f);
    engine().set_target_frame_rate(target_fps);

    levelindex = prefs.get_int(keys::CurrentLevelGameplay1);
    if (levelindex < 0 || levelindex >= level_count) {
        engine().log().error("ANIAMLFOOD: the stored \"CurrentLevelGameplay1\" is " + std::to_string(levelindex) +
                             ", outside 0..4; setting up level 0");
        levelindex = 0;
    }
    LEVELS[levelindex].set_active(true);

    // The trailer rides on the truck, so only the truck is placed.
    place_at_start(*PLAYER, POS[levelindex]);
    TRAILER->set_active(true);

    require(PLAYER->get<VehicleController>(), "ANIAMLFOOD.PLAYER's vehicle controller").engine_running = false;

    CUTSCENE_LEVEL();

    auto& camera = require(rcc_cam->get<Camera>(), "ANIAMLFOOD.rcc_cam's camera");
    choose_view_distance(camera, engine().services().device_memory_mb());

    if (SceneObject* warning = adWarningText.get_if()) warning->set_active(false);
    CallAds::hideBottomLeftBanner();
}

// ---- Introductory cutscenes -----------------------------------------------------------------

void ANIAMLFOOD::CUTSCENE_LEVEL()
{
    switch (levelindex) {
        case 0: start_routine(delaytimeline()); break;
        case 1:
            animalfeeds[0].set_active(true);
            start_routine(delaytimeline1());
            break;
        case 2: start_routine(delaytimeline2()); break;
        case 3:
            animalfeeds[2].set_active(true);
            start_routine(delaytimeline3());
            break;
        case 4: start_routine(delaytimeline4()); break;
        default: break;
    }
}

Routine ANIAMLFOOD::opening(int k, int checkpoint, bool checkpoint_on, double wait)
{
    skipbutton->set_active(true);
    CUTSCENE[k].set_active(true);
    CAM->set_active(false);
    CANVAS->set_active(false);
    CHECKPOINT[checkpoint].set_active(checkpoint_on);
    co_await wait_seconds(wait);

    skipbutton->set_active(false);
    CUTSCENE[k].set_active(false);
    if (k == 0) {
        // Level 0 goes on on foot: the driving view waits until the walk reaches the truck.
        thirdperson[opening_walk].set_active(true);
        instruction[0].set_active(true);
    } else {
        instruction[k].set_active(true);
        CAM->set_active(true);
    }
}

Routine ANIAMLFOOD::delaytimeline() { return opening(0, 0, false, 19); }
Routine ANIAMLFOOD::delaytimeline1() { return opening(1, 1, false, 12); }
Routine ANIAMLFOOD::delaytimeline2() { return opening(2, 2, false, 10); }
Routine ANIAMLFOOD::delaytimeline3() { return opening(3, 4, false, 10); }
Routine ANIAMLFOOD::delaytimeline4() { return opening(4, 5, true, 13); }

// ---- Skip -----------------------------------------------------------------------------------

namespace {
constexpr std::array<void (ANIAMLFOOD::*)(), level_count> skips{&ANIAMLFOOD::level0, &ANIAMLFOOD::level1,
                                                                &ANIAMLFOOD::level2, &ANIAMLFOOD::level3,
                                                                &ANIAMLFOOD::level4};
}  // namespace

// The interstitial is asked for before the speed rises, so the advertising manager saves the
// speed from before the skip.
void ANIAMLFOOD::skip()
{
    if (levelindex < 0 || levelindex >= level_count) return;
    CallAds::showIntersitial();
    (this->*skips[static_cast<std::size_t>(levelindex)])();
}

void ANIAMLFOOD::reward_opening(int level)
{
    ANIAMLFOOD* controller = Instance();
    if (controller == nullptr || controller->levelindex != level || level < 0 || level >= level_count) return;
    (controller->*skips[static_cast<std::size_t>(level)])();
}

// The running cutscene is not stopped: its wait counts game time, so it ends that much sooner.
// The speed comes back with ok, or when the advertising manager restores it.
void ANIAMLFOOD::fast_forward()
{
    engine().set_game_speed(skip_speed);
    skipbutton->set_active(false);
    skippanel->set_active(true);
}

void ANIAMLFOOD::level0() { fast_forward(); }
void ANIAMLFOOD::level1() { fast_forward(); }
void ANIAMLFOOD::level2() { fast_forward(); }
void ANIAMLFOOD::level3() { fast_forward(); }
void ANIAMLFOOD::level4() { fast_forward(); }

// ---- Walk, engine and arrival -----------------------------------------------------------------

Routine ANIAMLFOOD::thirddelay()
{
    co_await wait_seconds(0);
    thirdperson[opening_walk].set_active(false);
    CAM->set_active(true);
    ENGINEBUTTON->set_active(true);
}

// Level 4 is played on foot from its start: the engine button does nothing there.
void ANIAMLFOOD::ENGINE()
{
    if (levelindex < 0 || levelindex >= static_cast<int>(drive_checkpoint.size())) return;
    auto& vehicle = require(PLAYER->get<VehicleController>(), "ANIAMLFOOD.PLAYER's vehicle controller");
    vehicle.engine_running = true;
    vehicle.enabled = true;
    CANVAS->set_active(true);
    CHECKPOINT[drive_checkpoint[static_cast<std::size_t>(levelindex)]].set_active(true);
}

Routine ANIAMLFOOD::compdelay()
{
    switch (levelindex) {
        case 0:
        case 2: return feeding_on_foot();
        case 1: return finish_by_truck(1, 0, 1, 0, feeding_cutscene, true);
        // Level 3 records no progress: its finish leaves the unlock counter as it stands.
        case 3: return finish_by_truck(2, 2, 3, 1, level3_cutscene, false);
        default: return nothing();  // level 4 ends on foot only
    }
}

Routine ANIAMLFOOD::feeding_on_foot()
{
    co_await wait_seconds(0);
    thirdperson[on_foot].set_active(true);
    CANVAS->set_active(false);
    CAM->set_active(false);
    if (levelindex == 2) CHECKPOINT[level2_on_foot_checkpoint].set_active(true);
}

Routine ANIAMLFOOD::nothing() { co_return; }

Routine ANIAMLFOOD::finish_by_truck(int cutscene, int loaded, int laid_out, int fireworks, double wait,
                                    bool unlocks)
{
    if (unlocks) invoke("completegame", unlock_delay);
    finishcutscene[cutscene].set_active(true);
    animalfeeds[loaded].set_active(false);
    animalfeeds[laid_out].set_active(true);
    CANVAS->set_active(false);
    CAM->set_active(false);
    co_await wait_seconds(wait);

    finishcutscene[cutscene].set_active(false);
    CAM->set_active(true);
    firework[fireworks].set_active(true);
    co_await wait_seconds(fireworks_time);

    complete();
}

Routine ANIAMLFOOD::delaygrasscom()
{
    if (levelindex != 0 && levelindex != 2 && levelindex != 4) co_return;
    invoke("completegame", unlock_delay);
    finishcutscene[0].set_active(true);
    co_await wait_seconds(feeding_cutscene);

    // Switching the walker off ends this routine when it runs on the walker's collector, but
    // only once this step has returned: the level still completes.
    finishcutscene[0].set_active(false);
    thirdperson[on_foot].set_active(false);
    CAM->set_active(true);
    complete();
}

// ---- Finish and progression ---------------------------------------------------------------------

// Two finishes within the delay raise the counter once: the first call cancels the second.
void ANIAMLFOOD::completegame()
{
    apply_unlock_rule(engine().prefs(), keys::CurrentLevelGameplay1, keys::UnlockLevelGamePLay1);
    cancel_invoke("completegame");
}

// Unlike the transport mode, the advert timer runs on: a timed advert can come on the panel.
void ANIAMLFOOD::complete()
{
    isGameplayActive = true;
    CallAds::showIntersitial();
    dummyloading->set_active(true);
    start_routine(loadcomp());
}

Routine ANIAMLFOOD::loadcomp()
{
    co_await wait_seconds(complete_panel_delay);
    dummyloading->set_active(false);
    panels[complete_panel].set_active(true);
}

// After the last level both loads are asked for; the loader holds the feeding scene back for
// longer than 0.2 s, so the direct load of the main menu wins and level 5 is never set up.
void ANIAMLFOOD::next()
{
    engine().set_game_speed(1.0f);
    advance_current_level(engine().prefs(), keys::CurrentLevelGameplay1);
    invoke("loadgameplay", 0);
    if (levelindex > last_level - 1) invoke("nextbtn", main_menu_delay);
}

void ANIAMLFOOD::loadgameplay() { LL->Scene(scenes::AnimalFood); }

void ANIAMLFOOD::nextbtn() { engine().load_scene(scenes::MainMenu); }

}  // namespace wh
