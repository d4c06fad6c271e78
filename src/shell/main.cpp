#include "shell/main.h"

#include "ads/call_ads.h"
#include "platform/engine.h"
#include "core/scene_names.h"
#include "core/store_keys.h"

namespace wh {

namespace {
constexpr double menu_delay = 0.1;

// The picture for a stored number. A number from a build with more pictures than this one shows
// the first picture rather than nothing.
const std::string& picture(const std::vector<std::string>& pictures, int index, const char* list)
{
    if (pictures.empty()) throw ContentError(std::string("main.") + list + " is empty");
    return index >= 0 && static_cast<std::size_t>(index) < pictures.size() ? pictures[static_cast<std::size_t>(index)]
                                                                           : pictures.front();
}
}  // namespace

void main::start()
{
    PreferenceStore& prefs = engine().prefs();
    ProfilePic->picture = picture(Avtars, prefs.get_int(keys::profilepic), "Avtars");
    flagpic->picture = picture(flag, prefs.get_int(keys::flagpic), "flag");
    CallAds::showTopBanner();
}

// Saved on every tap: the last avatar tapped before continuing is the one kept.
void main::ProfilePicChange(int i)
{
    ProfilePic->picture = picture(Avtars, i, "Avtars");
    engine().prefs().set_int(keys::profilepic, i);
}

void main::profilepic()
{
    start_routine(compro());
    profilepanel->set_active(false);
    FLAGPANEL->set_active(true);
}

void main::comprofile() { start_routine(compro()); }

void main::flagPicChange(int k)
{
    flagpic->picture = picture(flag, k, "flag");
    engine().prefs().set_int(keys::flagpic, k);
    FLAGPANEL->set_active(false);
    finalizepanel->set_active(true);
}

void main::Creats()
{
    PreferenceStore& prefs = engine().prefs();
    prefs.set_string(keys::username, placeholder->text);
    prefs.flush();
    finalizepanel->set_active(true);
    CallAds::showIntersitial();
    CallAds::hideBottomLeftBanner();
    start_routine(LoadMenu());
}

Routine main::compro()
{
    CallAds::showIntersitial();
    co_await wait_seconds(0);
}

Routine main::LoadMenu()
{
    co_await wait_seconds(menu_delay);
    finalizepanel->set_active(true);
    LL->Scene(scenes::MainMenu);
}

}  // namespace wh
