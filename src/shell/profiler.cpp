/*
 * Swaps the profile screen's panels by switching one object off and its counterpart on, keeping no
 * state of its own; EXIT and EXITBACK undo each other, as do MALEPANEL and FEMALEPANEL.
 */
#include "shell/profiler.h"

#include "ads/call_ads.h"
#include "platform/engine.h"

namespace wh {

void PROFILER::start() { CallAds::showTopBanner(); }

void PROFILER::EXIT()
{
    PROFILEPANEL->set_active(false);
    EXITPANEL->set_active(true);
}

void PROFILER::EXITBACK()
{
    PROFILEPANEL->set_active(true);
    EXITPANEL->set_active(false);
}

void PROFILER::YES() { engine().services().quit(); }

void PROFILER::FLAG()
{
    FLAGPANEL->set_active(false);
    PROFILEPANEL->set_active(true);
}

// Every switch between the avatar groups is an advert point.
void PROFILER::MALEPANEL()
{
    // Hides MALE and shows FEMALE, so this handler leaves the group it is named after.
    CallAds::showIntersitial();
    MALE->set_active(false);
    FEMALE->set_active(true);
}

void PROFILER::FEMALEPANEL()
{
    CallAds::showIntersitial();
    MALE->set_active(true);
    FEMALE->set_active(false);
}

}  // namespace wh
