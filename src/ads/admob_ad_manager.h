#pragma once
// The advertising manager: the one component that talks to the ad network. It sits on an early
// scene, survives every scene change, and is reached through its shared `instance` only:
//
//     if (auto* ads = AdmobAdManager::instance.get_if()) ads->ShowAdmobInterstitialAd();
//
// Every entry point returns at once; full-screen requests run on as routines of the manager.
// While no manager has woken, `instance` is empty and callers simply skip the call.
//
// NOTE: the entry points are in place for the rest of the game to call; the manager's own
// behaviour (start-up, banners, full-screen adverts, rewards) is still to come, so for now each
// accepts its request and does nothing.

#include "platform/component.h"

namespace wh {

class AdmobAdManager : public Component {
    WH_COMPONENT(AdmobAdManager)
public:
    // The first manager that wakes; it stays for the whole run.
    static inline Ref<AdmobAdManager> instance;

    // Banners, by slot number (0 and 1 the top banners, 2 the bottom-left one).
    void showBannerAd(int index);
    void hideBanner(int index);
    // Full-screen adverts.
    void ShowAdmobInterstitialAd();
    void showAdmobAppOpenAd();
    void ShowRewardedVideoAd();

    WH_FIELDS(instance)

protected:
    void wake() override;
};

// Clears the manager's instance; a fresh engine runs it through content's reset_program_statics.
void reset_admob_ad_manager();

}  // namespace wh
