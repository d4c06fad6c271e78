#include "ads/admob_ad_manager.h"

#include "platform/engine.h"

namespace wh {

void reset_admob_ad_manager() { AdmobAdManager::instance = nullptr; }

void AdmobAdManager::wake()
{
    if (!instance) instance = this;
    engine().services().keep_screen_awake();
    object().keep_across_loads();
}

void AdmobAdManager::showBannerAd(int /*index*/) {}
void AdmobAdManager::hideBanner(int /*index*/) {}
void AdmobAdManager::ShowAdmobInterstitialAd() {}
void AdmobAdManager::showAdmobAppOpenAd() {}
void AdmobAdManager::ShowRewardedVideoAd() {}

}  // namespace wh
