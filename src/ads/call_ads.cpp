/*
 * Passes banner and interstitial requests on to the advertising manager through one lookup, which
 * gives null until a facade has woken and a manager exists; a request made before then is dropped,
 * not queued.
 */
#include "ads/call_ads.h"

#include "ads/admob_ad_manager.h"
#include "platform/engine.h"

namespace wh {

void reset_call_ads()
{
    // Both are program-wide statics, so a flag left true would let calls through before a fresh
    // engine's first facade woke.
    CallAds::instance = nullptr;
    CallAds::any_woken_ = false;
}

namespace {
constexpr int top_left_slot = 0;
constexpr int top_right_slot = 1;
constexpr int bottom_left_slot = 2;

// The manager, when a facade has woken and a manager exists.
AdmobAdManager* manager() { return CallAds::any_woken() ? AdmobAdManager::instance.get_if() : nullptr; }
}  // namespace

void CallAds::showTopBanner()
{
    if (auto* ads = manager()) {
        ads->showBannerAd(top_left_slot);
        ads->showBannerAd(top_right_slot);
    }
}

void CallAds::hideTopBanner()
{
    if (auto* ads = manager()) {
        ads->hideBanner(top_left_slot);
        ads->hideBanner(top_right_slot);
    }
}

void CallAds::showBottomLeftBanner()
{
    if (auto* ads = manager()) ads->showBannerAd(bottom_left_slot);
}

void CallAds::hideBottomLeftBanner()
{
    if (auto* ads = manager()) ads->hideBanner(bottom_left_slot);
}

void CallAds::showIntersitial()
{
    if (auto* ads = manager()) ads->ShowAdmobInterstitialAd();
}

}  // namespace wh
