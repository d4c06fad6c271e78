#pragma once
// The splash screen's controller: seven seconds after the splash starts it asks for an app-open
// advert and goes on to the profile screen through the loader.

#include "platform/component.h"
#include "level/loading.h"

namespace wh {

class SPLASH : public Component {
    WH_COMPONENT(SPLASH)
public:
    Ref<Loading> LL;

    Routine DELAYLOD();

    WH_FIELDS(LL)

protected:
    void start() override { start_routine(DELAYLOD()); }
};

}  // namespace wh
