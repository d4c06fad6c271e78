#pragma once
// Asks the consent service, when its scene starts, to update the player's consent information
// and to show the consent form if one is required. It only logs the outcome: the advertising
// manager starts the ad network on its own and neither waits for the other.

#include <optional>
#include <string>

#include "platform/component.h"

namespace wh {

class GoogleMobileAdsConsentController : public Component {
    WH_COMPONENT(GoogleMobileAdsConsentController)
public:
    void FuncStart();

protected:
    void start() override { FuncStart(); }

private:
    // The update's answer: an error's text, or nothing.
    void OnConsentInfoUpdated(const std::optional<std::string>& error);
};

}  // namespace wh
