#pragma once
// The advertising manager: the one component that talks to the ad network. It sits on an early
// scene, survives every scene change, and is reached through its shared `instance` only:
//
//     if (auto* ads = AdmobAdManager::instance.get_if()) ads->ShowAdmobInterstitialAd();
//
// Every entry point returns at once; full-screen requests run on as routines of the manager,
// which outlive the scene that asked. While no manager has woken, `instance` is empty and
// callers simply skip the call.
//
// Start-up: on waking the manager registers, keeps the screen awake, keeps its object across
// loads and starts the network. When start-up completes it creates and loads every banner slot,
// asks for one advert of each full-screen format and loads `nextSceneName` 7 s of game time
// later.
//
// Game speed: a full-screen request saves the game speed and may hold the game at 0 for a
// 2-second panel and while its advert is up; the advert's end (or its absence) restores it.
// Requests overlap (a button pressed twice, a pause during a timed advert), so a request made
// while an earlier one's speed is saved and not yet restored keeps that saved speed: saving
// again then would save the manager's own 0 and leave the game frozen once restored.
//
// Every answer and event of the network runs on the game thread, for the manager, through the
// engine's guard (AdNetwork's header).
//
// Sections: settings and state · start-up and banners · interstitial and app-open · rewarded.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ad_network.h"
#include "platform/component.h"

namespace wh {

class Log;

// The size choice of a banner slot; stored as its number.
enum class BannerAdSize : int { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, adaptiveSize = 4 };
std::span<const char* const> enum_names(BannerAdSize);

// One banner slot, as the scene fills it in; the slot's index in `banner` is its number.
struct bannerView {
    std::string BannerId;
    int BannerPosition = 0;  // the network's position code: 0 top … 6 centre (wh::BannerPosition)
    BannerAdSize adSize = BannerAdSize::Banner;
    bool isAlwaysShowingAd = false;
    // Whether the banner is wanted on screen: the manager's, kept across scene changes.
    bool isAlreadyShowing = false;
    bool bannerLoaded = false;
    BannerSize _adsize = BannerSize::standard;

    // The network's size for `adSize`, kept in `_adsize`; an unknown choice keeps the last one.
    // `log` hears the standard size's text form, as the slot has always reported it.
    BannerSize _AdSize(Log& log);
};
WH_RECORD(bannerView, BannerId, BannerPosition, adSize, isAlwaysShowingAd, isAlreadyShowing, bannerLoaded, _adsize)

class AdmobAdManager : public Component {
    WH_COMPONENT(AdmobAdManager)
public:
    // ---- Settings and state, in the order the scene editor shows them -------------------------
    Ref<SceneObject> blackScreen;          // covers the game while an app-open advert is up
    Ref<SceneObject> loadingAdPanel;       // the 2-second panel before a full-screen advert
    Ref<SceneObject> rewardGarentedPanel;  // the reward was granted
    Ref<SceneObject> failToLoadAdPanel;    // no advert was available
    std::string nextSceneName;
    bool ShowTestAds = false;              // replace every unit id by the network's test id
    bool showLoadingAdsPanel = false;
    bool stopShowingAds = false;           // create, load and show nothing
    std::vector<bannerView> banner;
    std::vector<std::shared_ptr<BannerView>> _bannerView;  // empty until start-up completes
    std::string interstitialAdID;
    std::string RewardeInterstitialAdID;
    bool wantToShowRewardedInterstitialAd = false;
    std::shared_ptr<FullScreenAd> _rewardedInterstitialAd;
    std::shared_ptr<FullScreenAd> _rewardedAd;
    std::string rewardedVideoID;
    bool wantToShowVideoAd = false;
    std::string appOpenAdID;
    bool showAppOpenAd = false;            // an app-open advert on return from the background
    std::shared_ptr<FullScreenAd> appOpenAd;
    // The first manager that wakes; it stays for the whole run.
    static inline Ref<AdmobAdManager> instance;
    std::shared_ptr<FullScreenAd> _interstitialAd;
    bool isLoadingIntersitialAd = false;   // loading, or loaded and not yet opened
    float currentTimeScale = 0.0f;         // the game speed to restore when an advert ends
    bool wentToBackground = false;
    bool isLoadingRewardedINtersitialAd = false;
    bool isLoadedRewardedIntersitialAd = false;

    // ---- Start-up and banners -------------------------------------------------------------
    void InitAds();
    // Banners, by slot number (0 and 1 the top banners, 2 the bottom-left one). A slot that does
    // not exist, or any slot before start-up completes, does nothing.
    void showBannerAd(int index);
    void hideBanner(int index);
    // The app-open advert's cover: on with the shown banners hidden, and off with the wanted
    // ones shown again. Wanted flags are left as they are.
    void hideBannerAdsForAppOpen();
    void showBannersForAppOpenAd();

    // ---- Interstitial and app-open --------------------------------------------------------
    void LoadInterstitialAd();
    void ShowAdmobInterstitialAd();
    void LoadAppOpenAd();
    // Shows the app-open advert when one is ready, otherwise asks for one.
    void showAdmobAppOpenAd();
    bool IsAdAvailable() const;

    // ---- Rewarded -------------------------------------------------------------------------
    void LoadRewardedAd();
    void ShowRewardedVideoAd();
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    // Whichever rewarded format is ready, the rewarded advert first; nothing when neither is.
    void Show_RewardedVideoAd_RewardedIntersitialAd();
    // Grants what the program-wide reward code selects, one second of game time on.
    Routine delayreward();

    // The close buttons of the reward and failure panels.
    void closeRewardGarentedPanel();
    void closeFailToLoadAdPanel();

    // The network's views and adverts read as {loaded, shown} (AdNetwork's header says what each
    // flag means), an advert not asked for or not filled as absent.
    WH_FIELDS(blackScreen, loadingAdPanel, rewardGarentedPanel, failToLoadAdPanel, nextSceneName, ShowTestAds,
              showLoadingAdsPanel, stopShowingAds, banner, _bannerView, interstitialAdID, RewardeInterstitialAdID,
              wantToShowRewardedInterstitialAd, _rewardedInterstitialAd, _rewardedAd, rewardedVideoID,
              wantToShowVideoAd, appOpenAdID, showAppOpenAd, appOpenAd, instance, _interstitialAd,
              isLoadingIntersitialAd, currentTimeScale, wentToBackground, isLoadingRewardedINtersitialAd,
              isLoadedRewardedIntersitialAd, time_scale_saved_)
    // Buttons, and the operations run as delayed calls by name.
    WH_HANDLERS(LoadNextScene, DelayInAppOpen, LoadRewardedInterstitialAd, closeRewardGarentedPanel,
                closeFailToLoadAdPanel)

protected:
    void wake() override;
    void on_background(bool paused) override;

private:
    void onInitializationComp();
    void LoadNextScene();
    void CreateBannerView();
    void CreateBannerViewCustom(int index);
    void LoadBannerAd(int index);
    void ListenToAdEvents(BannerView& view, int index);
    // Whether slot `index` is configured and start-up has given it its entry in `_bannerView`.
    bool has_slot(int index) const;

    Routine showInstersitialAd();
    void RegisterReloadHandler(const std::shared_ptr<FullScreenAd>& interstitialAd);
    void DelayInAppOpen();
    // The events of an app-open advert or of a rewarded interstitial, by the advert's format.
    void RegisterEventHandlers(const std::shared_ptr<FullScreenAd>& ad);
    void register_app_open_handlers(FullScreenAd& ad);
    void register_rewarded_interstitial_handlers(FullScreenAd& ad);
    void adClosed();

    Routine showVideoAd();
    void RegisterVideoAdEventHandlers(const std::shared_ptr<FullScreenAd>& ad);
    Routine rewardedIntersitial();
    void gotReward();
    void rewardGarented();
    void failToLoadAd();

    // The first steps of every full-screen show routine: save the game speed (unless an earlier
    // request's is saved and not yet restored) and, with the panel wanted, hold the game at 0
    // behind it. Whether the routine is to wait out the panel.
    bool hold_for_advert();
    // Sets the game speed back to the saved one; the saved speed is free to be taken again.
    void restore_time_scale();

    bool time_scale_saved_ = false;
};

// Clears the manager's instance; a fresh engine runs it through content's reset_program_statics.
void reset_admob_ad_manager();

}  // namespace wh
