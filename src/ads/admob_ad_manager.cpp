/*
 * Drives the game's adverts through the engine's ad network, from start-up to the granting of
 * rewards. Waking starts the network, and its completion callback creates the banners, requests
 * the full-screen adverts and schedules the next scene. A finished load stores its advert and
 * attaches event handlers to it. The interstitial and rewarded formats are shown by routines that
 * save the game speed, may stop the game behind a loading panel, and test readiness after that
 * wait. From then on the advert's events carry the flow: they restore the speed, switch panels
 * and, for several formats, request the next advert. The saved speed and the loading flags are
 * shared between the routines and the handlers, so the order in which they change matters.
 */
#include "ads/admob_ad_manager.h"

#include "platform/std_compat.h"
#include <cstddef>
#include <optional>

#include "ads/reward_delivery.h"
#include "core/rewards.h"
#include "platform/engine.h"

namespace wh {

// Waking claims the static pointer only while it is null, so a manager built after an earlier one
// becomes the instance only if this has run in between.
void reset_admob_ad_manager() { AdmobAdManager::instance = nullptr; }

namespace {

// The network's public sample units, used whenever a unit id is empty or test adverts are on.
constexpr const char* test_banner_id = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* test_interstitial_id = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* test_app_open_id = "ca-app-pub-3940256099942544/9257395921";
constexpr const char* test_rewarded_id = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* test_rewarded_interstitial_id = "ca-app-pub-3940256099942544/5354046379";

// The one keyword the rewarded interstitial's request carries.
constexpr const char* rewarded_interstitial_keyword = "wildhaul-sample";

constexpr double loading_panel_seconds = 2.0;  // real time: the game stands at 0 meanwhile
// Counted from the end of the network's initialization, not from waking.
constexpr double next_scene_seconds = 7.0;
constexpr double app_open_delay_seconds = 0.15;
constexpr double reward_delay_seconds = 1.0;
// Used when a show request finds no rewarded interstitial ready, to space the new load from the
// failure.
constexpr double rewarded_interstitial_reload_seconds = 1.0;

constexpr const char* names_of_sizes[] = {"Banner", "MediumRectangle", "IABBanner", "Leaderboard", "adaptiveSize"};

// A number as the log writes it: its shortest decimal form, with no exponent ("1", "0.5", "10").
template <class T>
std::string number(T value)
{
    // 64 characters hold ordinary amounts and speeds. A double such as 1e300 needs 301 digits in
    // fixed form, so to_chars reports an error and std::to_string writes it instead. That fallback
    // has six decimals: it would turn 0.5 into "0.500000", where to_chars gives "0.5".
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

// The id is taken by reference and overwritten, so a substituted sample id stays in the manager's
// own field for later loads too.
void replace_if_test(std::string& id, bool test_ads, const char* test_id)
{
    if (id.empty() || test_ads) id = test_id;
}

// An empty pointer counts as not ready, and so does an advert that is held but can no longer be
// shown. Callers need no null test of their own before show().
bool ready(const std::shared_ptr<FullScreenAd>& ad) { return ad && ad->can_show(); }

}  // namespace

// The parameter only selects the overload for this enum; its value is not read.
std::span<const char* const> enum_names(BannerAdSize) { return names_of_sizes; }

// Translates the configured adSize into the network's size, storing it in _adsize as well as
// returning it. A value outside the five cases leaves _adsize as it was, so the previous size is
// returned.
BannerSize bannerView::_AdSize(Log& log)
{
    switch (adSize) {
    case BannerAdSize::Banner:
        _adsize = BannerSize::standard;
        log.info(std::string(to_string(_adsize)));
        break;
    case BannerAdSize::MediumRectangle: _adsize = BannerSize::medium_rectangle; break;
    case BannerAdSize::IABBanner: _adsize = BannerSize::full_banner; break;
    case BannerAdSize::Leaderboard: _adsize = BannerSize::leaderboard; break;
    case BannerAdSize::adaptiveSize: _adsize = BannerSize::adaptive; break;
    }
    return _adsize;
}

// ==== Start-up and banners =====================================================================

void AdmobAdManager::wake()
{
    // The first manager to wake keeps the role; a later one does not take it over.
    if (!instance) instance = this;
    engine().services().keep_screen_awake();
    // The manager itself loads the next scene, and advert callbacks and the delayed reward run on
    // it afterwards, so its object has to survive the change of scene.
    object().keep_across_loads();
    InitAds();
}

// No advert is requested before the network reports that it has started; the loads hang on this
// callback.
void AdmobAdManager::InitAds()
{
    engine().ad_network().initialize(*this, [this] {
        engine().log().info("startInit");
        onInitializationComp();
    });
}

// Each loader checks its own switches, so a format that is turned off simply returns. The scene
// change is scheduled without waiting for any load, so a slow or failed advert does not hold the
// player on the first scene.
void AdmobAdManager::onInitializationComp()
{
    CreateBannerView();
    LoadInterstitialAd();
    LoadAppOpenAd();
    LoadRewardedInterstitialAd();
    LoadRewardedAd();
    // The call is made by name, so the string has to follow any renaming of the method.
    invoke("LoadNextScene", next_scene_seconds);
}

void AdmobAdManager::LoadNextScene() { engine().load_scene(nextSceneName); }

void AdmobAdManager::CreateBannerView()
{
    if (stopShowingAds) return;
    const int count = static_cast<int>(banner.size());
    for (int i = 0; i < count; ++i) {
        engine().log().info(std::to_string(i) + " + " + std::to_string(count));
        engine().log().info("Creating Banner With Index" + std::to_string(i));
        // The view list must reach this index before the calls below: has_slot refuses an index
        // beyond either list, and both creation and loading would return without doing anything.
        // For i = 2 the list grows to 3. It is never shrunk here.
        if (_bannerView.size() < static_cast<std::size_t>(i) + 1) _bannerView.resize(static_cast<std::size_t>(i) + 1);
        // Must come before creation, which hands the slot's id to the network.
        replace_if_test(banner[static_cast<std::size_t>(i)].BannerId, ShowTestAds, test_banner_id);
        CreateBannerViewCustom(i);
        // The handlers go on before the load starts, so its loaded or failed event finds them in
        // place.
        if (BannerView* view = _bannerView[static_cast<std::size_t>(i)].get()) ListenToAdEvents(*view, i);
        LoadBannerAd(i);
    }
}

void AdmobAdManager::CreateBannerViewCustom(int index)
{
    if (stopShowingAds || !has_slot(index)) return;
    const auto i = static_cast<std::size_t>(index);
    // An existing view is destroyed before its pointer is replaced, so the slot does not leave an
    // old banner behind.
    if (_bannerView[i]) _bannerView[i]->destroy();
    bannerView& slot = banner[i];
    const BannerSize size = slot._AdSize(engine().log());
    // The slot's position is cast straight to the network's enum, so its stored numbers have to
    // agree with that enum's values.
    _bannerView[i] = engine().ad_network().create_banner(*this, index, slot.BannerId, size,
                                                         static_cast<BannerPosition>(slot.BannerPosition));
}

// Both lists are checked because the view list is filled later than the configured banners: before
// CreateBannerView has run, a configured index may still have no view entry. The negative test
// comes first, since -1 cast to size_t would become a huge index.
bool AdmobAdManager::has_slot(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < banner.size() &&
           static_cast<std::size_t>(index) < _bannerView.size();
}

void AdmobAdManager::LoadBannerAd(int index)
{
    if (stopShowingAds || !has_slot(index)) return;
    const auto i = static_cast<std::size_t>(index);
    // The guards of CreateBannerViewCustom are the ones just passed above, so the call goes
    // through to the network.
    if (!_bannerView[i]) CreateBannerViewCustom(index);
    _bannerView[i]->load();
}

// The view must already be owned by a shared_ptr, or shared_from_this throws. The handlers keep
// the index rather than a reference to the slot, and those that touch the slot check it against
// the list again when the event arrives.
void AdmobAdManager::ListenToAdEvents(BannerView& view, int index)
{
    // The view's own events hold only a weak link back to it, or the view would keep itself.
    std::weak_ptr<BannerView> weak = view.shared_from_this();
    const auto i = static_cast<std::size_t>(index);
    view.events.impression = [this] { engine().log().info("banner recorded impression"); };
    view.events.loaded = [this, weak, i] {
        if (i >= banner.size()) return;
        bannerView& slot = banner[i];
        slot.bannerLoaded = true;
        // An always-showing banner is marked as showing. Any other is hidden on arrival unless it
        // is already marked as showing, so a reload does not take away a banner the player is
        // looking at.
        if (slot.isAlwaysShowingAd) {
            slot.isAlreadyShowing = true;
        } else if (!slot.isAlreadyShowing) {
            if (auto shown = weak.lock()) shown->hide();
        }
        engine().log().info("Banner ad loaded: " + std::to_string(i));
    };
    view.events.load_failed = [this, i](const AdError& error) {
        // While offline the failure is dropped whole: no retry, no log entry, and bannerLoaded
        // keeps its value. Online, the slot is marked as not loaded before a new load is
        // requested.
        if (!engine().services().network_reachable()) return;
        if (i >= banner.size()) return;
        banner[i].bannerLoaded = false;
        LoadBannerAd(static_cast<int>(i));
        engine().log().error("fail to load banner: " + std::to_string(i) + error.text());
    };
    view.events.paid = [this, i](const AdValue& value) {
        // The amount is logged in micros, unconverted: 2500 means 0.0025 of a currency unit.
        engine().log().info("admob Banner " + std::to_string(i) + " paid " + std::to_string(value.value_micros) + ".");
    };
}

void AdmobAdManager::showBannerAd(int index)
{
    if (stopShowingAds || !has_slot(index)) return;
    const auto i = static_cast<std::size_t>(index);
    if (!_bannerView[i]) return CreateBannerViewCustom(index);
    bannerView& slot = banner[i];
    // A repeated call for a visible banner ends here, before any load or log entry.
    if (slot.isAlreadyShowing) return;
    // Not loaded yet: the load it starts leaves the banner hidden, since it is still not wanted.
    if (!slot.bannerLoaded) return LoadBannerAd(index);
    // This flag is the record of which banners are wanted on screen; the app-open pair below reads
    // it to decide what to hide and what to bring back.
    slot.isAlreadyShowing = true;
    _bannerView[i]->show();
    engine().log().info("Banner Showing: " + std::to_string(i));
}

void AdmobAdManager::hideBanner(int index)
{
    if (stopShowingAds || !has_slot(index)) return;
    const auto i = static_cast<std::size_t>(index);
    if (!_bannerView[i]) return;
    // Clearing the flag also keeps showBannersForAppOpenAd from bringing this banner back after an
    // app-open advert.
    banner[i].isAlreadyShowing = false;
    _bannerView[i]->hide();
    engine().log().info("Banner Hidden: " + std::to_string(i));
}

// Hides the views but leaves isAlreadyShowing set, unlike hideBanner. The set flags are what
// showBannersForAppOpenAd later uses to find the banners it must show again.
void AdmobAdManager::hideBannerAdsForAppOpen()
{
    blackScreen->set_active(true);
    for (std::size_t i = 0; i < _bannerView.size(); ++i)
        if (i < banner.size() && banner[i].isAlreadyShowing && _bannerView[i]) _bannerView[i]->hide();
}

void AdmobAdManager::showBannersForAppOpenAd()
{
    blackScreen->set_active(false);
    for (std::size_t i = 0; i < _bannerView.size(); ++i)
        if (i < banner.size() && banner[i].isAlreadyShowing && _bannerView[i]) _bannerView[i]->show();
}

// ==== The game speed around full-screen adverts ================================================

bool AdmobAdManager::hold_for_advert()
{
    // While an earlier request holds the speed, the game may stand at the manager's own 0:
    // keep the speed saved before the first request, the one every restore must bring back.
    if (!time_scale_saved_) {
        // For example, at speed 1 the first request saves 1 and sets 0. A second request during
        // the loading wait finds the flag set and keeps the 1; saving again would store 0, and the
        // game would stay stopped after the advert.
        currentTimeScale = engine().game_speed();
        time_scale_saved_ = true;
    }
    // False tells the caller to go on without waiting. The speed is left running in that case, but
    // it has been saved, so the later restore is still valid.
    if (!showLoadingAdsPanel) return false;
    engine().set_game_speed(0.0f);
    loadingAdPanel->set_active(true);
    return true;
}

// The saved value is kept after use, so paths that restore twice, such as adClosed followed by
// failToLoadAd, set the same speed again. Clearing the flag lets the next request save a fresh
// speed.
void AdmobAdManager::restore_time_scale()
{
    engine().set_game_speed(currentTimeScale);
    time_scale_saved_ = false;
}

// ==== Interstitial and app-open ================================================================

void AdmobAdManager::LoadInterstitialAd()
{
    if (stopShowingAds || isLoadingIntersitialAd) return;
    engine().log().info("loading intersitial ad");
    isLoadingIntersitialAd = true;
    if (_interstitialAd) {
        _interstitialAd->destroy();
        _interstitialAd.reset();
    }
    replace_if_test(interstitialAdID, ShowTestAds, test_interstitial_id);
    engine().ad_network().load(*this, AdFormat::interstitial, interstitialAdID, {},
                               [this](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                                   // A missing advert and a reported error both count as failure.
                                   // The error may be absent even then, so its text falls back to
                                   // an empty string.
                                   if (ad && !error) {
                                       engine().log().info("Interstitial ad loaded with response : " +
                                                           ad->response_description());
                                       _interstitialAd = ad;
                                       // Stays true after the load, so the flag covers a waiting
                                       // advert as well as a pending request and blocks another
                                       // load. The opened, closed and failed events clear it.
                                       isLoadingIntersitialAd = true;
                                       RegisterReloadHandler(ad);
                                   } else {
                                       engine().log().info("interstitial ad failed to load an ad with error : " +
                                                           (error ? error->text() : std::string()));
                                       // Cleared so that a later call can try again; no retry is
                                       // started here.
                                       isLoadingIntersitialAd = false;
                                   }
                               });
}

void AdmobAdManager::ShowAdmobInterstitialAd()
{
    if (!stopShowingAds) start_routine(showInstersitialAd());
}

Routine AdmobAdManager::showInstersitialAd()
{
    if (hold_for_advert()) co_await wait_realtime(loading_panel_seconds);
    // Tested after the wait, so an advert that finishes loading while the panel is up can still be
    // shown.
    if (ready(_interstitialAd)) {
        // The speed and the panel stay until the advert's closed or failed event.
        _interstitialAd->show();
        co_return;
    }
    restore_time_scale();
    LoadInterstitialAd();
    // Needed here to take the loading panel down; its own restore sets the same speed a second
    // time.
    adClosed();
}

void AdmobAdManager::RegisterReloadHandler(const std::shared_ptr<FullScreenAd>& interstitialAd)
{
    FullScreenAdEvents& events = interstitialAd->events;
    events.opened = [this] {
        isLoadingIntersitialAd = false;
        wentToBackground = false;
        engine().log().info("Intersitial ad opened");
    };
    events.closed = [this] {
        // Has to be cleared before LoadInterstitialAd, whose guard would otherwise return at once.
        // The failed handler keeps the same order.
        isLoadingIntersitialAd = false;
        adClosed();
        LoadInterstitialAd();
        engine().log().info("intersitial ad closed");
    };
    events.failed_to_open = [this](const AdError&) {
        isLoadingIntersitialAd = false;
        adClosed();
        engine().log().info("fail To load");
        LoadInterstitialAd();
        engine().log().info("intersitial ad fail to load");
    };
}

// The common ending of a show request, used both after an advert and when none was ready. It
// brings back the speed and removes the loading panel, but leaves the reward and failure panels to
// its callers.
void AdmobAdManager::adClosed()
{
    engine().log().info(number(currentTimeScale));
    restore_time_scale();
    loadingAdPanel->set_active(false);
    wentToBackground = false;
}

void AdmobAdManager::LoadAppOpenAd()
{
    if (stopShowingAds) return;
    if (appOpenAd) {
        appOpenAd->destroy();
        appOpenAd.reset();
    }
    replace_if_test(appOpenAdID, ShowTestAds, test_app_open_id);
    engine().ad_network().load(*this, AdFormat::app_open, appOpenAdID, {},
                               [this](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                                   // A failed load is silent and not retried here; the next
                                   // showAdmobAppOpenAd that finds nothing ready requests another.
                                   if (!ad || error) return;
                                   appOpenAd = ad;
                                   RegisterEventHandlers(ad);
                               });
}

bool AdmobAdManager::IsAdAvailable() const { return ready(appOpenAd); }

void AdmobAdManager::on_background(bool paused)
{
    if (stopShowingAds || !showAppOpenAd) return;
    // Leaving only sets the mark; the advert is considered on the return.
    if (paused) {
        wentToBackground = true;
        return;
    }
    // Several returns in quick succession give one advert, after the last of them.
    cancel_invoke("DelayInAppOpen");
    // Returns at 0, 0.1 and 0.2 s leave a single call, due at 0.35 s.
    invoke("DelayInAppOpen", app_open_delay_seconds);
}

void AdmobAdManager::DelayInAppOpen()
{
    // The mark is tested after the delay rather than on the return itself. When another advert
    // sent the game to the background, its closed event can clear the mark in the meantime, and no
    // app-open advert follows it.
    if (wentToBackground) showAdmobAppOpenAd();
}

void AdmobAdManager::showAdmobAppOpenAd()
{
    if (stopShowingAds) return;
    if (IsAdAvailable()) {
        // Covers the game before the advert appears; the closed and failed handlers take the cover
        // away.
        blackScreen->set_active(true);
        appOpenAd->show();
        return;
    }
    // The advert requested here is not shown when it arrives; it waits for the next call.
    LoadAppOpenAd();
    engine().log().info("App open ad is not ready yet.");
}

void AdmobAdManager::RegisterEventHandlers(const std::shared_ptr<FullScreenAd>& ad)
{
    // Every format other than app-open is treated as a rewarded interstitial. The plain
    // interstitial and the rewarded advert have registration methods of their own and must not be
    // passed here.
    if (ad->format() == AdFormat::app_open)
        register_app_open_handlers(*ad);
    else
        register_rewarded_interstitial_handlers(*ad);
}

void AdmobAdManager::register_app_open_handlers(FullScreenAd& ad)
{
    ad.events.opened = [this] {
        hideBannerAdsForAppOpen();
        engine().log().info("App open ad full screen content opened.");
    };
    ad.events.closed = [this] {
        blackScreen->set_active(false);
        showBannersForAppOpenAd();
        engine().log().info("App open ad full screen content closed.");
        wentToBackground = false;
        LoadAppOpenAd();
    };
    // Banners are hidden by the opened handler, so a failure to open has none to bring back.
    ad.events.failed_to_open = [this](const AdError& error) {
        LoadAppOpenAd();
        blackScreen->set_active(false);
        engine().log().info("App open ad failed to open full screen content with error : " + error.text());
    };
}

// ==== Rewarded =================================================================================

void AdmobAdManager::LoadRewardedAd()
{
    if (stopShowingAds || !wantToShowVideoAd) return;
    replace_if_test(rewardedVideoID, ShowTestAds, test_rewarded_id);
    if (_rewardedAd) {
        _rewardedAd->destroy();
        // Released before the request, so ready() answers false while the new advert is on its
        // way.
        _rewardedAd.reset();
    }
    engine().log().info("Loading the rewarded ad.");
    engine().ad_network().load(*this, AdFormat::rewarded, rewardedVideoID, {},
                               [this](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                                   if (ad && !error) {
                                       engine().log().info("Rewarded ad loaded with response : " +
                                                           ad->response_description());
                                       _rewardedAd = ad;
                                       RegisterVideoAdEventHandlers(ad);
                                   } else {
                                       engine().log().error("Rewarded ad failed to load an ad with error : " +
                                                            (error ? error->text() : std::string()));
                                   }
                               });
}

void AdmobAdManager::ShowRewardedVideoAd()
{
    if (!stopShowingAds && wantToShowVideoAd) start_routine(showVideoAd());
}

Routine AdmobAdManager::showVideoAd()
{
    if (hold_for_advert()) co_await wait_realtime(loading_panel_seconds);
    if (ready(_rewardedAd)) {
        // The reward arrives through this callback, apart from the closed event. The callback
        // grants the reward and raises its panel; the closed handler removes the loading panel and
        // requests the next advert.
        _rewardedAd->show([this](const AdReward& reward) {
            gotReward();
            rewardGarented();
            engine().log().info("Rewarded ad rewarded the user. Type: " + reward.type +
                                ", amount: " + number(reward.amount) + ".");
        });
        co_return;
    }
    // First takes down the loading panel, then failToLoadAd puts the failure panel in its place.
    adClosed();
    failToLoadAd();
}

void AdmobAdManager::RegisterVideoAdEventHandlers(const std::shared_ptr<FullScreenAd>& ad)
{
    FullScreenAdEvents& events = ad->events;
    events.paid = [this](const AdValue& value) {
        engine().log().info("Rewarded ad paid " + std::to_string(value.value_micros) + " " + value.currency_code + ".");
    };
    events.impression = [this] { engine().log().info("Rewarded ad recorded an impression."); };
    events.clicked = [this] { engine().log().info("Rewarded ad was clicked."); };
    events.opened = [this] { engine().log().info("Rewarded ad full screen content opened."); };
    // Closing without having earned the reward raises neither result panel, unlike the rewarded
    // interstitial's closed handler.
    events.closed = [this] {
        adClosed();
        engine().log().info("Rewarded ad full screen content closed.");
        LoadRewardedAd();
    };
    events.failed_to_open = [this](const AdError& error) {
        adClosed();
        failToLoadAd();
        engine().log().error("Rewarded ad failed to open full screen content with error : " + error.text());
        LoadRewardedAd();
    };
}

void AdmobAdManager::LoadRewardedInterstitialAd()
{
    if (!wantToShowRewardedInterstitialAd) return;
    replace_if_test(RewardeInterstitialAdID, ShowTestAds, test_rewarded_interstitial_id);
    // Two flags guard this load: one for a request still pending, one for an advert that has
    // arrived and is unused.
    if (isLoadingRewardedINtersitialAd) return;
    // The loaded flag alone is not enough: an advert that can no longer be shown fails ready(),
    // and is then released and replaced below.
    if (isLoadedRewardedIntersitialAd && ready(_rewardedInterstitialAd)) return;
    isLoadedRewardedIntersitialAd = false;
    if (_rewardedInterstitialAd) {
        _rewardedInterstitialAd->destroy();
        _rewardedInterstitialAd.reset();
    }
    isLoadingRewardedINtersitialAd = true;
    engine().log().info("Loading the rewarded interstitial ad.");
    engine().ad_network().load(*this, AdFormat::rewarded_interstitial, RewardeInterstitialAdID,
                               {rewarded_interstitial_keyword},
                               [this](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                                   if (ad && !error) {
                                       engine().log().info("Rewarded interstitial ad loaded with response : " +
                                                           ad->response_description());
                                       isLoadingRewardedINtersitialAd = false;
                                       isLoadedRewardedIntersitialAd = true;
                                       _rewardedInterstitialAd = ad;
                                       RegisterEventHandlers(ad);
                                   } else {
                                       engine().log().error(
                                           "rewarded interstitial ad failed to load an ad with error : " +
                                           (error ? error->text() : std::string()));
                                       isLoadingRewardedINtersitialAd = false;
                                       isLoadedRewardedIntersitialAd = false;
                                   }
                               });
}

void AdmobAdManager::ShowRewardedInterstitialAd()
{
    if (!stopShowingAds) start_routine(rewardedIntersitial());
}

Routine AdmobAdManager::rewardedIntersitial()
{
    if (hold_for_advert()) co_await wait_realtime(loading_panel_seconds);
    if (ready(_rewardedInterstitialAd)) {
        _rewardedInterstitialAd->show([this](const AdReward& reward) {
            engine().log().info("Rewarded interstitial ad rewarded the user. Type: " + reward.type +
                                ", amount: " + number(reward.amount) + ".");
            // Marks the advert as used, so the next load is not turned away on its account.
            isLoadedRewardedIntersitialAd = false;
            gotReward();
            rewardGarented();
        });
        co_return;
    }
    adClosed();
    failToLoadAd();
    // The load comes after the failure panel is up and only prepares a later request; the player
    // has to ask again.
    invoke("LoadRewardedInterstitialAd", rewarded_interstitial_reload_seconds);
}

void AdmobAdManager::register_rewarded_interstitial_handlers(FullScreenAd& ad)
{
    ad.events.paid = [this](const AdValue& value) {
        wentToBackground = false;
        engine().log().info("Rewarded interstitial ad paid " + std::to_string(value.value_micros) + " " +
                            value.currency_code + ".");
    };
    ad.events.impression = [this] {
        // The speed returns as soon as the impression is recorded, without waiting for the close;
        // adClosed then sets the saved speed again.
        restore_time_scale();
        wentToBackground = false;
        engine().log().info("Rewarded interstitial ad recorded an impression.");
    };
    ad.events.clicked = [this] { engine().log().info("Rewarded interstitial ad was clicked."); };
    ad.events.opened = [this] {
        wentToBackground = false;
        engine().log().info("Rewarded interstitial ad full screen content opened.");
    };
    // The reward panel shows whether or not the player earned the reward; only the reward
    // handler grants it.
    ad.events.closed = [this] {
        adClosed();
        rewardGarented();
        engine().log().info("Rewarded interstitial ad full screen content closed.");
        isLoadedRewardedIntersitialAd = false;
    };
    ad.events.failed_to_open = [this](const AdError& error) {
        adClosed();
        failToLoadAd();
        isLoadingRewardedINtersitialAd = false;
        engine().log().error("Rewarded interstitial ad failed to open full screen content with error : " +
                             error.text());
    };
}

// Prefers the rewarded video and falls back to the rewarded interstitial. With neither ready
// nothing happens at all: no panel, no change of speed and no load.
void AdmobAdManager::Show_RewardedVideoAd_RewardedIntersitialAd()
{
    if (ready(_rewardedAd))
        ShowRewardedVideoAd();
    else if (ready(_rewardedInterstitialAd))
        ShowRewardedInterstitialAd();
}

void AdmobAdManager::gotReward()
{
    start_routine(delayreward());
    engine().log().info("Rewarding User");
}

// Runs on the manager, so a scene change within the second does not cut it off.
Routine AdmobAdManager::delayreward()
{
    // This wait counts game time, so it cannot pass while the speed is 0. Both reward callbacks
    // call rewardGarented right after gotReward, and the restore in it lets the second run.
    co_await wait_seconds(reward_delay_seconds);
    deliver_reward(rewards::reward_count, engine().prefs());
}

// The two result panels exclude each other: this method and failToLoadAd each raise one and lower
// the other, so a result left open from an earlier request is replaced.
void AdmobAdManager::rewardGarented()
{
    restore_time_scale();
    rewardGarentedPanel->set_active(true);
    failToLoadAdPanel->set_active(false);
}

void AdmobAdManager::failToLoadAd()
{
    restore_time_scale();
    rewardGarentedPanel->set_active(false);
    failToLoadAdPanel->set_active(true);
}

// Closing a result panel leaves the game speed alone, since it was already restored when the panel
// was raised.
void AdmobAdManager::closeRewardGarentedPanel() { rewardGarentedPanel->set_active(false); }
void AdmobAdManager::closeFailToLoadAdPanel() { failToLoadAdPanel->set_active(false); }

}  // namespace wh
