#pragma once
// The advertising facade that scenes hold. Controllers call its operations to show and hide the
// top and bottom-left banners and to ask for an interstitial; each forwards to the advertising
// manager's shared instance. The facade holds no state, so its operations are static: they
// forward once any facade has woken — after a scene change the old scene's facade forwarded
// exactly as the new one does — and do nothing while none has, or while no manager exists.

#include "platform/component.h"

namespace wh {

class CallAds : public Component {
    WH_COMPONENT(CallAds)
public:
    // The facade that woke last. It is never cleared; once its scene is gone it reads as
    // absent, which changes nothing since forwarding only asks whether any facade has woken.
    static inline Ref<CallAds> instance;

    static void showTopBanner();         // banner slots 0, then 1
    static void hideTopBanner();         // banner slots 0, then 1
    static void showBottomLeftBanner();  // banner slot 2
    static void hideBottomLeftBanner();  // banner slot 2
    static void showIntersitial();

    static bool any_woken() { return any_woken_; }

    WH_FIELDS(instance, any_woken_)

protected:
    void wake() override
    {
        instance = this;
        any_woken_ = true;
    }

private:
    friend void reset_call_ads();
    static inline bool any_woken_ = false;
};

// Clears the facade's instance and its has-woken flag; a fresh engine runs it through content's reset_program_statics.
void reset_call_ads();

}  // namespace wh
