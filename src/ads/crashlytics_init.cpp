/*
 * Starts the dependency check and leaves the outcome to its callback, which either enables fatal
 * reporting or logs the status.
 */
#include "ads/crashlytics_init.h"

#include <string>

#include "platform/engine.h"

namespace wh {

void CrashlyticsInit::start()
{
    engine().crash_reporter().check_dependencies(*this, [this](DependencyStatus status) {
        // Looked up again when the answer arrives, so the callback captures only `this`.
        CrashReporter& reporter = engine().crash_reporter();
        if (status == DependencyStatus::available) {
            reporter.default_app();
            reporter.set_fatal_reporting(true);
        } else {
            engine().log().error("Could not resolve all Firebase dependencies: " + std::string(to_string(status)));
        }
    });
}

}  // namespace wh
