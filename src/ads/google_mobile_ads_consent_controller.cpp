#include "ads/google_mobile_ads_consent_controller.h"

#include "platform/engine.h"

namespace wh {

void GoogleMobileAdsConsentController::FuncStart()
{
    ConsentRequest request;
    request.under_age = false;
    engine().consent().update(*this, request,
                              [this](std::optional<std::string> error) { OnConsentInfoUpdated(error); });
}

void GoogleMobileAdsConsentController::OnConsentInfoUpdated(const std::optional<std::string>& error)
{
    if (error) {
        engine().log().error(*error);
        return;
    }
    engine().consent().load_and_show_form_if_required(*this, [this](std::optional<std::string> form_error) {
        // Written whenever the form step is over, shown or not, as the game has always logged it.
        engine().log().info("Consent form Required");
        if (form_error) engine().log().error(*form_error);
    });
}

}  // namespace wh
