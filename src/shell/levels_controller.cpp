/*
 * Prepares two sets of level buttons from two stored unlock counters, and turns a tap on one into
 * a delayed scene load. At the start each set is locked as a whole and then opened from level 0 up
 * to its counter. A tap first stores the level number, then runs a routine that raises the
 * overlay, waits and loads the scene for that set. The scene learns its level only through the
 * store.
 */
#include "shell/levels_controller.h"

#include <algorithm>

#include "ads/call_ads.h"
#include "platform/engine.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "core/scene_names.h"
#include "core/store_keys.h"

namespace wh {

namespace {
constexpr double level_load_delay = 4.0;
}

void LevelsController::start()
{
    PreferenceStore& prefs = engine().prefs();
    // Locking comes first because open_unlocked only ever switches buttons on; a button left
    // interactable in the scene would otherwise stay open past the counter.
    lock_all(levelButtons);
    levelsUnlockedGameplay = prefs.get_int(keys::UnlockLevelGamePLay);
    open_unlocked(levelButtons, levelButtonSprite, levelsUnlockedGameplay);
    lock_all(levelButtons1);
    levelsUnlockedGameplay1 = prefs.get_int(keys::UnlockLevelGamePLay1);
    open_unlocked(levelButtons1, levelButtonSprite1, levelsUnlockedGameplay1);
}

void LevelsController::lock_all(const RefList<SceneObject>& buttons)
{
    for (long long i = 0; i < static_cast<long long>(buttons.size()); ++i)
        require(buttons[i].get<Button>(), "LevelsController level button's button").interactable = false;
}

// Levels 0 up to the counter open; a counter past the last button opens them all, a negative
// one none. Locked buttons keep what the scene gave them.
void LevelsController::open_unlocked(const RefList<SceneObject>& buttons, const std::vector<std::string>& sprites,
                                     int counter)
{
    const long long count = static_cast<long long>(buttons.size());
    // The counter is the highest open level, not a number of levels: 2 with ten buttons gives
    // min(3, 10), so buttons 0 to 2 open. Widening before the + 1 keeps the largest int from
    // overflowing.
    const long long open = std::min<long long>(static_cast<long long>(counter) + 1, count);
    for (long long i = 0; i < open; ++i) {
        SceneObject& button = buttons[i];
        require(button.get<Button>(), "LevelsController level button's button").interactable = true;
        // The checks run button by button, so a content error at button 3 leaves 0 to 2 already
        // open. Pictures are needed only for the buttons that open.
        if (static_cast<std::size_t>(i) >= sprites.size())
            throw ContentError("LevelsController's open-button pictures hold only " + std::to_string(sprites.size()));
        require(button.get<Image>(), "LevelsController level button's image").picture =
            sprites[static_cast<std::size_t>(i)];
        if (button.children().empty()) throw ContentError("LevelsController level button " + std::to_string(i) +
                                                          " has no child to show");
        button.children().front()->set_active(true);
    }
}

void LevelsController::SelectLevel(int i)
{
    // Must be stored before the scene loads, since GAMEPLAY::start reads this key to choose its
    // level.
    engine().prefs().set_int(keys::CurrentLevelGameplay, i);
    start_routine(LOD());
}

void LevelsController::SelectLevel1(int k)
{
    engine().prefs().set_int(keys::CurrentLevelGameplay1, k);
    start_routine(LOD1());
}

Routine LevelsController::LOD()
{
    CallAds::showIntersitial();
    CallAds::showBottomLeftBanner();
    loading->set_active(true);
    co_await wait_seconds(level_load_delay);
    engine().load_scene(scenes::GAMEPLAY);
    engine().set_game_speed(1.0f);
}

// The feeding route asks for no interstitial here.
Routine LevelsController::LOD1()
{
    CallAds::showBottomLeftBanner();
    loading->set_active(true);
    co_await wait_seconds(level_load_delay);
    engine().load_scene(scenes::AnimalFood);
    engine().set_game_speed(1.0f);
}

}  // namespace wh
