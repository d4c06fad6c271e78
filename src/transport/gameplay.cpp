/*
 * Runs one transport level from set-up to the move to the next. The start reads the level number
 * from the store into LEVELINDEX, which then picks the entries of the scene's lists and of the two
 * method tables, openings and skips. An opening cutscene hides the driving view, waits and brings
 * it back; a skip only speeds up game time so that the same wait ends sooner. Animal sequences
 * interrupt the drive in a similar way and then set the truck going again. The finish chains the
 * unlock, the fireworks and the complete panel through timed routines.
 */
#include "transport/gameplay.h"

#include <array>
#include <string>

#include "ads/call_ads.h"
#include "core/progress.h"
#include "core/scene_names.h"
#include "core/store_keys.h"
#include "level/truck.h"
#include "level/view_distance.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "transport/player_collision.h"

namespace wh {

namespace {
constexpr int level_count = 10;
constexpr int target_fps = 60;
constexpr float level0_skip_speed = 17.0f;
constexpr float skip_speed = 30.0f;

// The finish: when the unlock rule runs, the fireworks, the level's end, the complete panel.
constexpr double unlock_delay = 0.5;
constexpr double fireworks_delay = 2.0;
constexpr double complete_delay = 6.0;
constexpr double complete_panel_delay = 6.0;
constexpr double main_menu_delay = 0.2;  // after next on the last level
// Has to stay level_count - 1; the finish and next() use it to treat the last level differently.
constexpr int last_level = 9;
// The entry of FIREWORK after the ten for the single levels; it is lit at the finish of every
// level.
constexpr int all_finishes_fireworks = 10;
}  // namespace

void reset_gameplay_statics() { GAMEPLAY::_instance = nullptr; }

GAMEPLAY* GAMEPLAY::Instance() { return shared_instance(_instance); }

// ---- Set-up ---------------------------------------------------------------------------------

void GAMEPLAY::start()
{
    engine().set_game_speed(1.0f);
    engine().set_target_frame_rate(target_fps);
    CallAds::hideBottomLeftBanner();

    LEVELINDEX = engine().prefs().get_int(keys::CurrentLevelGameplay);
    // The number indexes lists and tables below, so it is brought into range before the first use.
    if (LEVELINDEX < 0 || LEVELINDEX >= level_count) {
        engine().log().error("GAMEPLAY: the stored \"CurrentLevelGameplay\" is " + std::to_string(LEVELINDEX) +
                             ", outside 0..9; setting up level 0");
        LEVELINDEX = 0;
    }
    const int k = LEVELINDEX;
    LEVELS[k].set_active(true);
    // The truck and the trailer have separate start points, both picked by the level number, so a
    // new level needs an entry in each list.
    place_at_start(*PLAYER, POS[k]);
    place_at_start(*trailer, TRAILERPOS[k]);

    auto& camera = require(rcc_cam->get<Camera>(), "GAMEPLAY.rcc_cam's camera");
    choose_view_distance(camera, engine().services().device_memory_mb());

    // The warning is optional: a scene without one is set up all the same.
    if (SceneObject* warning = adWarningText.get_if()) warning->set_active(false);
    STARTDEL();
}

// ---- Opening cutscenes ----------------------------------------------------------------------

void GAMEPLAY::STARTDEL()
{
    // An opening's position in this table is its level number, so the order matters; skips below
    // follows the same order.
    static constexpr std::array<Routine (GAMEPLAY::*)(), level_count> openings{
        &GAMEPLAY::DELAYTIMELINE,  &GAMEPLAY::DELAYTIMELINE1, &GAMEPLAY::DELAYTIMELINE2,
        &GAMEPLAY::DELAYTIMELINE3, &GAMEPLAY::DELAYTIMELINE4, &GAMEPLAY::DELAYTIMELINE5,
        &GAMEPLAY::DELAYTIMELINE6, &GAMEPLAY::DELAYTIMELINE7, &GAMEPLAY::DELAYTIMELINE8,
        &GAMEPLAY::DELAYTIMELINE9};
    const int k = LEVELINDEX;
    if (k < 0 || k >= level_count) return;

    // Level 0 leaves animal[0] as the scene has it, level 1 switches it on and later levels switch
    // it off. The jail follows the same pattern around level 7.
    if (k == 1) animal[0].set_active(true);
    if (k >= 2) animal[0].set_active(false);
    if (k == 7) jail->set_active(true);
    if (k >= 8) jail->set_active(false);
    start_routine((this->*openings[static_cast<std::size_t>(k)])());
}

// Plays cutscene c for w seconds of game time, then shows the instruction of level k. Unlike
// animal_sequence it does not switch the canvas back on.
Routine GAMEPLAY::opening(int k, int c, double w)
{
    cam->set_active(false);
    canvas->set_active(false);
    CUTSCENESTART[c].set_active(true);
    skipbutton->set_active(true);
    co_await wait_seconds(w);

    // This part runs after a skip too, so the camera and the instruction come back by one path
    // whether the opening was watched or hurried.
    skipbutton->set_active(false);
    CUTSCENESTART[c].set_active(false);
    cam->set_active(true);
    instruction[k].set_active(true);
}

// The cutscene numbers are shared with the animal sequences: the openings and the sequences
// between them use 0 to 17, each once, so a number changed here must not collide with one there.
Routine GAMEPLAY::DELAYTIMELINE() { return opening(0, 0, 16.17); }
Routine GAMEPLAY::DELAYTIMELINE1() { return opening(1, 2, 12); }
Routine GAMEPLAY::DELAYTIMELINE2() { return opening(2, 4, 15); }
Routine GAMEPLAY::DELAYTIMELINE3() { return opening(3, 6, 22); }
Routine GAMEPLAY::DELAYTIMELINE4() { return opening(4, 8, 17); }
Routine GAMEPLAY::DELAYTIMELINE5() { return opening(5, 9, 19); }
Routine GAMEPLAY::DELAYTIMELINE6() { return opening(6, 11, 19); }
Routine GAMEPLAY::DELAYTIMELINE7() { return opening(7, 13, 20); }
Routine GAMEPLAY::DELAYTIMELINE8() { return opening(8, 15, 9); }
Routine GAMEPLAY::DELAYTIMELINE9() { return opening(9, 17, 19); }

// ---- Skip -----------------------------------------------------------------------------------

namespace {
constexpr std::array<void (GAMEPLAY::*)(), level_count> skips{
    &GAMEPLAY::LEVEL0, &GAMEPLAY::LEVEL1, &GAMEPLAY::LEVEL2, &GAMEPLAY::LEVEL3, &GAMEPLAY::LEVEL4,
    &GAMEPLAY::LEVEL5, &GAMEPLAY::LEVEL6, &GAMEPLAY::LEVEL7, &GAMEPLAY::LEVEL8, &GAMEPLAY::LEVEL9};
}  // namespace

void GAMEPLAY::SKIP()
{
    if (LEVELINDEX < 0 || LEVELINDEX >= level_count) return;
    CallAds::showIntersitial();
    (this->*skips[static_cast<std::size_t>(LEVELINDEX)])();
}

// Skips the opening without the interstitial that SKIP asks for. The request names its level, and
// it is dropped if no controller exists or another level is being played by then.
void GAMEPLAY::reward_opening(int level)
{
    GAMEPLAY* controller = Instance();
    if (controller == nullptr || controller->LEVELINDEX != level || level < 0 || level >= level_count) return;
    (controller->*skips[static_cast<std::size_t>(level)])();
}

// The opening keeps playing at the raised speed behind the skip panel; its wait counts game
// time, so it ends that much sooner. Only ok brings the speed back to 1.
void GAMEPLAY::fast_forward(float speed)
{
    // Hidden at once, so the button cannot start a second skip while the opening runs out.
    skipbutton->set_active(false);
    // At speed 30 a full 12-second opening passes in 0.4 seconds of real time; level 0's 16.17
    // seconds at speed 17 take just under one.
    engine().set_game_speed(speed);
    cutsceneskip->set_active(true);
}

void GAMEPLAY::LEVEL0()
{
    fast_forward(level0_skip_speed);
    // Level 0 alone drops its cutscene at once and switches on kisan[0] and zebra[0] itself. The
    // opening routine is still waiting and later switches the cutscene off again, which changes
    // nothing.
    CUTSCENESTART[0].set_active(false);
    kisan[0].set_active(true);
    zebra[0].set_active(true);
}

void GAMEPLAY::LEVEL1() { fast_forward(skip_speed); }
void GAMEPLAY::LEVEL2() { fast_forward(skip_speed); }
void GAMEPLAY::LEVEL3() { fast_forward(skip_speed); }
void GAMEPLAY::LEVEL4() { fast_forward(skip_speed); }
void GAMEPLAY::LEVEL5() { fast_forward(skip_speed); }
void GAMEPLAY::LEVEL6() { fast_forward(skip_speed); }
void GAMEPLAY::LEVEL7() { fast_forward(skip_speed); }
void GAMEPLAY::LEVEL8() { fast_forward(skip_speed); }
void GAMEPLAY::LEVEL9() { fast_forward(skip_speed); }

Component* GAMEPLAY::truck_component() { return PlayerCollision::Instance(); }

// ---- Animal sequences -------------------------------------------------------------------------

Routine GAMEPLAY::animal_sequence(int a, int c, double w)
{
    // Here a picks the cube to remove and c the cutscene; w is in game seconds.
    cam->set_active(false);
    canvas->set_active(false);
    CUTSCENESTART[c].set_active(true);
    co_await wait_seconds(w);

    cubes[a].set_active(false);
    CUTSCENESTART[c].set_active(false);
    cam->set_active(true);
    canvas->set_active(true);
    // Looked up after the wait rather than before it, so no reference to the truck is held while
    // the routine sleeps.
    const Truck truck = Truck::of(require(PlayerCollision::Instance(), "PlayerCollision.Instance"));
    // Drag goes to zero and the engine runs again only once the camera and canvas are back, so the
    // player regains a truck that can be seen and steered.
    truck.body.drag = 0.0f;
    truck.vehicle.engine_running = true;
}

Routine GAMEPLAY::delaybear() { return animal_sequence(0, 1, 10); }
Routine GAMEPLAY::delayelephant() { return animal_sequence(1, 3, 8); }
Routine GAMEPLAY::delaylion() { return animal_sequence(2, 5, 19); }
Routine GAMEPLAY::delaywolf() { return animal_sequence(3, 7, 9); }
Routine GAMEPLAY::delayeagle() { return animal_sequence(4, 10, 21); }
Routine GAMEPLAY::delaycrocodail() { return animal_sequence(5, 12, 10); }
Routine GAMEPLAY::delayfox() { return animal_sequence(6, 14, 13); }
Routine GAMEPLAY::delayhippo() { return animal_sequence(7, 16, 9); }

Routine GAMEPLAY::delaywall()
{
    WALL[0].set_active(false);
    co_await wait_seconds(0);
    WALL[1].set_active(true);
}

// ---- Finish and progression ---------------------------------------------------------------------

Routine GAMEPLAY::delaycomplete()
{
    // Copied before the waits, so the finish point and the fireworks belong to the same level
    // throughout.
    const int k = LEVELINDEX;
    if (k < 0 || k > last_level) co_return;
    // The last level unlocks nothing, so the counter never names an eleventh level.
    if (k < last_level) invoke("completegame", unlock_delay);
    canvas->set_active(false);
    FINISHPOINT[k].set_active(false);
    co_await wait_seconds(fireworks_delay);

    FIREWORK[k].set_active(true);
    FIREWORK[all_finishes_fireworks].set_active(true);
    // Counted from the finish, the complete panel appears after 2 + 6 + 6 = 14 seconds: the
    // fireworks' delay, their showing, and loadcomp's wait behind dummyloading.
    co_await wait_seconds(complete_delay);

    COMPLETE();
}

void GAMEPLAY::COMPLETE()
{
    isGameplayActive = false;  // no timed advert on the level-complete panel
    start_routine(COMLOD());
    dummyloading->set_active(true);
    start_routine(loadcomp());
}

Routine GAMEPLAY::loadcomp()
{
    co_await wait_seconds(complete_panel_delay);
    dummyloading->set_active(false);
    PANELS[0].set_active(true);
}

// Two finishes within the delay raise the counter once: the first call cancels the second.
void GAMEPLAY::completegame()
{
    // The rule is given the current level's key, so it has to run before next() moves that number
    // on; the half-second delay puts it well ahead of the complete panel.
    apply_unlock_rule(engine().prefs(), keys::CurrentLevelGameplay, keys::UnlockLevelGamePLay);
    cancel_invoke("completegame");
}

// After the last level both loads are asked for; the loader holds the transport scene back for
// longer than 0.2 s, so the direct load of the main menu wins.
void GAMEPLAY::next()
{
    engine().set_game_speed(1.0f);
    advance_current_level(engine().prefs(), keys::CurrentLevelGameplay);
    invoke("loadgameplay", 0);
    // LEVELINDEX still holds the level just played, as only the stored number has moved on, so
    // this is true for level 9 alone.
    if (LEVELINDEX > last_level - 1) invoke("nextbtn", main_menu_delay);
}

void GAMEPLAY::loadgameplay() { LL->Scene(scenes::GAMEPLAY); }

void GAMEPLAY::nextbtn() { engine().load_scene(scenes::MainMenu); }

}  // namespace wh
