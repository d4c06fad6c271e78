/*
 * Tests the engine's state once a frame and returns the first broken rule as a sentence, or
 * nothing. The stored counters come first, then the loaded adverts, then how long the game has
 * stood still. Only that last test keeps anything between calls, so after_frame has to run for
 * each frame on the same GameChecks object, with the real time the frame took.
 */
#include "monkey/game_checks.h"

#include <set>

#include "ads/admob_ad_manager.h"
#include "core/store_keys.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/scene_object.h"

namespace wh {

namespace {

// A stored counter outside [low, high], said; empty when in range.
std::string out_of_range(const PreferenceStore& prefs, const char* key, int low, int high)
{
    const int value = prefs.get_int(key);
    if (value >= low && value <= high) return {};
    return "\"" + std::string(key) + "\" is " + std::to_string(value) + ", outside " + std::to_string(low) + ".." +
           std::to_string(high);
}

// Whether the game is stopped for a reason: an advert on screen, or the manager's panel before one.
bool stopped_for_an_advert(Engine& engine)
{
    if (engine.ad_network().on_screen() != AdOnScreen::none) return true;
    const AdmobAdManager* ads = AdmobAdManager::instance.get_if();
    const SceneObject* panel = ads != nullptr ? ads->loadingAdPanel.get_if() : nullptr;
    return panel != nullptr && panel->active_in_hierarchy();
}

}  // namespace

std::optional<std::string> GameChecks::after_frame(Engine& engine, double frame_seconds)
{
    const PreferenceStore& prefs = engine.prefs();
    if (const int money = prefs.get_int(keys::money); money < 0) return "\"money\" is " + std::to_string(money);
    for (std::string why : {out_of_range(prefs, keys::UnlockLevelGamePLay, 0, 9),
                            out_of_range(prefs, keys::UnlockLevelGamePLay1, 0, 5)})
        if (!why.empty()) return why;

    std::set<AdFormat> loaded;
    for (AdFormat format : engine.ad_network().loaded_adverts())
        if (!loaded.insert(format).second)
            return "two loaded " + std::string(to_string(format)) + " adverts at once";

    // One frame at another speed, or with an advert or the panel up, sets the sum back to 0, so
    // two separate stops of 6 s do not add up to 12. Exactly 10.0 s still passes.
    if (engine.game_speed() == 0.0f && !stopped_for_an_advert(engine))
        stopped_for_ += frame_seconds;
    else
        stopped_for_ = 0.0;
    if (stopped_for_ > longest_stop_seconds)
        return "the game speed has been 0 for more than 10 s with no advert and no loading panel up";
    return std::nullopt;
}

}  // namespace wh
