#include "content/splash_scene.h"

#include "ads/admob_ad_manager.h"
#include "ads/crashlytics_init.h"
#include "ads/google_mobile_ads_consent_controller.h"
#include "content/scene_kit.h"
#include "core/scene_names.h"
#include "shell/splash.h"

namespace wh::content {

namespace {

using namespace ui_style;

// The banner slots: the two top banners the profile screen shows, and the bottom-left one of the
// menus and the pause panel. None shows without a request.
struct BannerSlot {
    wh::BannerPosition position;
};
constexpr BannerSlot banner_slots[] = {
    {wh::BannerPosition::top_left},     // 0
    {wh::BannerPosition::top_right},    // 1
    {wh::BannerPosition::bottom_left},  // 2
};

constexpr Pin message_panel{centre, {1000.0f, 520.0f}, {0.0f, 0.0f}};
constexpr Pin message_title{top, {900.0f, 120.0f}, {0.0f, 50.0f}};
constexpr Pin message_words{centre, {900.0f, 120.0f}, {0.0f, -10.0f}};
constexpr Pin message_close{bottom, {360.0f, 130.0f}, {0.0f, -50.0f}};

// A message panel of the manager's (off) with its title, its words and a close button bound to
// `close` on the manager.
SceneObject& message(Engine& engine, SceneObject& parent, AdmobAdManager& ads, std::string name,
                     std::string title, std::string words, std::string close)
{
    // Opaque: it comes up over whatever screen the advert left, words and all.
    SceneObject& p = panel(engine, name, &parent, message_panel, false, card_fill);
    text(engine, name + " title", &p, message_title, std::move(title), heading);
    text(engine, name + " words", &p, message_words, std::move(words), body);
    button(engine, name + " close", &p, message_close, "OK", ads, std::move(close));
    return p;
}

// The advertising manager, on an object that outlives the splash, with its four panels inside it
// so that they go along to every scene.
void advertising(Engine& engine)
{
    SceneObject& holder = screen(engine, "Advertising", nullptr);
    AdmobAdManager& ads = holder.add<AdmobAdManager>();

    // Off at start; the manager switches each one.
    ads.blackScreen = &screen(engine, "Advert cover", &holder, false, Colour::hex(0x000000));
    // Its words on a card of their own, so that nothing the screen behind shows reads through
    // them (a loading screen's "Loading", a name being typed).
    SceneObject& loading = screen(engine, "Advert loading panel", &holder, false, shade);
    SceneObject& card = panel(engine, "Advert loading card", &loading, {centre, {1320.0f, 300.0f}}, true, card_fill);
    text(engine, "Advert loading words", &card, {centre, {1200.0f, 140.0f}}, "An advert is coming up", heading);
    ads.loadingAdPanel = &loading;
    ads.rewardGarentedPanel = &message(engine, holder, ads, "Reward panel", "Reward granted",
                                       "Thanks for watching!", "closeRewardGarentedPanel");
    ads.failToLoadAdPanel = &message(engine, holder, ads, "No advert panel", "No advert available",
                                     "Please try again later.", "closeFailToLoadAdPanel");

    ads.nextSceneName = scenes::profile;
    ads.ShowTestAds = true;  // the game has no release unit ids
    ads.showLoadingAdsPanel = true;
    ads.stopShowingAds = false;
    for (const BannerSlot& slot : banner_slots) {
        bannerView& view = ads.banner.emplace_back();
        view.BannerPosition = static_cast<int>(slot.position);
        view.adSize = BannerAdSize::Banner;
        view.isAlwaysShowingAd = false;
    }
    ads.wantToShowRewardedInterstitialAd = true;
    ads.wantToShowVideoAd = true;
    ads.showAppOpenAd = true;
}

}  // namespace

void build_splash_scene(Engine& engine)
{
    SceneObject& splash = screen(engine, "Splash screen", nullptr, true, Colour::hex(0x143D2B));
    text(engine, "Title", &splash, {centre, {1400.0f, 260.0f}, {0.0f, -60.0f}}, "Wildhaul", 180.0f);
    text(engine, "Tagline", &splash, {centre, {1200.0f, 90.0f}, {0.0f, 120.0f}}, "Animal transport and feeding", label);
    // After the splash's own screen, so that its panels are drawn over it.
    advertising(engine);
    object(engine, "Consent").add<GoogleMobileAdsConsentController>();
    object(engine, "Crash reporting").add<CrashlyticsInit>();
    SPLASH& controller = object(engine, "SPLASH").add<SPLASH>();
    controller.LL = &loader(engine);
}

}  // namespace wh::content
