/*
 * Runs the main menu as a set of button handlers, each switching panel objects on and off. No
 * variable records which panel is open; the objects' active flags are the only record, so a
 * handler must switch off what it leaves as well as switch on what it enters. Sound, controls and
 * coins live in the preference store, from where the start and the frame update read what they
 * show. Changes between the two level panels go through routines that hide the switch behind the
 * loading overlay.
 */
#include "shell/mainmenu.h"

#include "ads/call_ads.h"
#include "platform/engine.h"
#include "platform/vehicle_controller.h"
#include "core/coins.h"
#include "core/store_keys.h"
#include "shell/sound_setting.h"

namespace wh {

namespace {
constexpr int coins_per_visit = 500;
constexpr double level_panel_switch = 3.0;
constexpr int sound_on = 0;
constexpr int sound_off = 1;
}  // namespace

void reset_mainmenu() { MAINMENU::_instance = nullptr; }

MAINMENU* MAINMENU::Instance() { return shared_instance(_instance); }

// ---- Start and every frame ----------------------------------------------------------------------

void MAINMENU::start()
{
    add_coins(engine().prefs(), coins_per_visit);  // at every start, not only the first
    const int stored = engine().prefs().get_int(keys::gamesound);
    // Two separate tests rather than an else, so a stored value that is neither 0 nor 1 leaves the
    // icon and the sound object as the scene set them.
    if (stored == sound_on) sound(true);
    if (stored == sound_off) sound(false);
    CallAds::hideBottomLeftBanner();
}

void MAINMENU::update()
{
    // Read from the store each frame, so a balance changed anywhere shows without a call to the
    // menu. ccount needs at least two entries.
    const std::string balance = std::to_string(engine().prefs().get_int(keys::money));
    ccount[0].text = balance;
    ccount[1].text = balance;
}

void MAINMENU::sound(bool on)
{
    SFXSOUNDMAIN->set_active(on);
    IMG->picture = on ? s11 : s22;
}

// Any other stored value is left as it is, and the button does nothing.
void MAINMENU::soundcontrol()
{
    PreferenceStore& prefs = engine().prefs();
    const int stored = prefs.get_int(keys::gamesound);
    if (stored == sound_on) {
        prefs.set_int(keys::gamesound, sound_off);
        sound(false);
    } else if (stored == sound_off) {
        prefs.set_int(keys::gamesound, sound_on);
        sound(true);
    }
    // Comes after the store is written, because apply_sound_setting reads the setting back from
    // there rather than taking it as an argument.
    apply_sound_setting(engine());
}

// The vehicles act on schemes 0 (touch buttons) and 2 (steering wheel) only; every choice is kept.
void MAINMENU::ChangeControl(int ControlIndex)
{
    // Choosing 1, for example, is stored but leaves the vehicles on the scheme they had.
    if (ControlIndex == 0 || ControlIndex == 2) VehicleController::set_control_scheme(ControlIndex);
    engine().prefs().set_int(keys::Controll, ControlIndex);
}

// ---- Panels -------------------------------------------------------------------------------------

void MAINMENU::PLAY()
{
    Mainmenu->set_active(false);
    CUTSCENE->set_active(false);
    camer->set_active(true);
    garage->set_active(true);
}

void MAINMENU::garageback()
{
    Mainmenu->set_active(true);
    garage->set_active(false);
    CUTSCENE->set_active(true);
    camer->set_active(false);
}

void MAINMENU::next()
{
    garage->set_active(false);
    start_routine(COMLOD());
    modeselection->set_active(true);
}

void MAINMENU::modeback()
{
    modeselection->set_active(false);
    garage->set_active(true);
}

void MAINMENU::carrier()
{
    modeselection->set_active(false);
    levelselection->set_active(true);
}

// Goes from the transport level panel to the feeding one: the overlay rises before cargomode is
// hidden, and load1 shows foodtransport 3 seconds later. MODE2 and load2 make the opposite trip.
void MAINMENU::MODE1()
{
    loading->set_active(true);
    cargomode->set_active(false);
    CallAds::showIntersitial();
    start_routine(load1());
}

void MAINMENU::MODE2()
{
    loading->set_active(true);
    foodtransport->set_active(false);
    CallAds::showIntersitial();
    start_routine(load2());
}

void MAINMENU::Seeting()
{
    Mainmenu->set_active(false);
    setting->set_active(true);
    CallAds::showBottomLeftBanner();
}

void MAINMENU::Exit()
{
    Mainmenu->set_active(false);
    exit->set_active(true);
    CallAds::showBottomLeftBanner();
}

// Shared way back from the garage, the settings and the quit confirmation. It switches all three
// off without asking which was open, and takes down the banner that Seeting and Exit put up.
void MAINMENU::back()
{
    Mainmenu->set_active(true);
    garage->set_active(false);
    setting->set_active(false);
    exit->set_active(false);
    CallAds::hideBottomLeftBanner();
}

void MAINMENU::YES() { engine().services().quit(); }

// ---- Adverts and links --------------------------------------------------------------------------

void MAINMENU::COMM() { start_routine(COMLOD()); }

Routine MAINMENU::COMLOD()
{
    co_await wait_seconds(0);
    CallAds::showIntersitial();
}

Routine MAINMENU::load1()
{
    co_await wait_seconds(level_panel_switch);
    // The new panel is switched on before the overlay goes, so there is no moment with neither of
    // them active.
    foodtransport->set_active(true);
    loading->set_active(false);
}

Routine MAINMENU::load2()
{
    co_await wait_seconds(level_panel_switch);
    cargomode->set_active(true);
    loading->set_active(false);
}

void MAINMENU::MOREGAME() { engine().services().open_link(moreGamesLink); }
void MAINMENU::privacy() { engine().services().open_link(privacyLink); }
void MAINMENU::RATEUS() { engine().services().open_link(rateUsLink); }
void MAINMENU::tarvex() { engine().services().open_link(tarvexLink); }
void MAINMENU::morvin() { engine().services().open_link(morvinLink); }

}  // namespace wh
