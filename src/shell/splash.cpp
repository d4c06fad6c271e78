/*
 * Waits in game time, asks for the advert only if a manager exists, and goes on to the loader
 * either way.
 */
#include "shell/splash.h"

#include "ads/admob_ad_manager.h"
#include "core/scene_names.h"

namespace wh {

namespace {
constexpr double splash_seconds = 7.0;
}

Routine SPLASH::DELAYLOD()
{
    co_await wait_seconds(splash_seconds);
    if (auto* ads = AdmobAdManager::instance.get_if()) ads->showAdmobAppOpenAd();
    LL->Scene(scenes::profile);
}

}  // namespace wh
