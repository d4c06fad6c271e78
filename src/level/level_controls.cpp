#include "level/level_controls.h"

#include "ads/admob_ad_manager.h"
#include "ads/call_ads.h"
#include "platform/engine.h"
#include "core/scene_names.h"

namespace wh {

namespace {
constexpr double pause_loading_seconds = 6.0;
constexpr int pause_panel = 1;
}  // namespace

Truck LevelControls::truck() const { return Truck::of(require(mode_.truck(), mode_.truck_name)); }

// ---- Timed advert break -----------------------------------------------------------------------

void LevelControls::advert_timer()
{
    if (!f_.isGameplayActive) return;
    f_.adTimer += controller_.engine().frame_time();
    SceneObject* warning = f_.adWarningText.get_if();
    if (warning != nullptr)
        warning->set_active(f_.adTimer >= f_.adInterval - f_.warningTimeBeforeAd && f_.adTimer < f_.adInterval);
    if (f_.adTimer >= f_.adInterval) {
        if (auto* ads = AdmobAdManager::instance.get_if()) ads->ShowAdmobInterstitialAd();
        f_.adTimer = 0.0f;
        if (warning != nullptr) warning->set_active(false);
    }
}

// ---- Pause --------------------------------------------------------------------------------------

// The game speed is left alone: cutscenes, sequences and other routines go on behind the pause.
void LevelControls::pause()
{
    f_.isGameplayActive = false;
    const Truck held = truck();
    held.body.kinematic = true;
    held.vehicle.engine_running = false;
    f_.dummyloading->set_active(true);
    f_.driving_ui->set_active(false);
    controller_.start_routine(COMLOD());
    controller_.start_routine(loadpause());
}

Routine LevelControls::loadpause()
{
    co_await wait_seconds(pause_loading_seconds);
    f_.dummyloading->set_active(false);
    f_.panels[pause_panel].set_active(true);
    CallAds::showBottomLeftBanner();
}

void LevelControls::RESUME()
{
    f_.isGameplayActive = true;
    CallAds::hideBottomLeftBanner();
    f_.panels[pause_panel].set_active(false);
    f_.driving_ui->set_active(true);
    const Truck released = truck();
    released.body.kinematic = false;
    released.vehicle.engine_running = true;
}

// ---- Leaving the level --------------------------------------------------------------------------

void LevelControls::RESTART() { controller_.engine().load_scene(mode_.scene); }

void LevelControls::HOME()
{
    CallAds::showBottomLeftBanner();
    CallAds::showIntersitial();
    f_.LL->Scene(scenes::MainMenu);
}

// ---- Adverts, fast-forward, cameras -------------------------------------------------------------

Routine LevelControls::COMLOD()
{
    co_await wait_seconds(0);
    CallAds::showIntersitial();
}

void LevelControls::COMM() { controller_.start_routine(COMLOD()); }

void LevelControls::ok()
{
    controller_.engine().set_game_speed(1.0f);
    f_.fast_forward_panel->set_active(false);
}

void LevelControls::CameraSwitch()
{
    for (std::size_t i = 0; i < f_.Cam0.size(); ++i) f_.Cam0[static_cast<long long>(i)].set_active(false);
    const int last = static_cast<int>(f_.Cam0.size()) - 1;
    f_.ind = f_.ind < last ? f_.ind + 1 : 0;
    f_.Cam0[f_.ind].set_active(true);
}

void LevelControls::controlchange() { CallAds::showIntersitial(); }

}  // namespace wh
