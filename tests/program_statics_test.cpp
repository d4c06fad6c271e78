// Program-wide statics start fresh with every engine built for the game: each is reset through
// one explicit list (the platform's in the engine, the game's in content), so none is lost to a
// static-library link that drops a file nothing else reaches.

#include <gtest/gtest.h>

#include "ads/call_ads.h"
#include "app/play_driver.h"
#include "platform/engine.h"
#include "platform/vehicle_controller.h"
#include "support/temp_dir.h"
#include "transport/gameplay.h"

namespace wh {
namespace {

TEST(ProgramWideStatics, AFreshGameEngineStartsEveryStaticFresh)
{
    struct Case {
        const char* name;
        void (*set)(Engine&);  // as a run leaves it
        bool (*fresh)();
    };
    const Case cases[] = {
        {"the vehicle control scheme", [](Engine&) { VehicleController::set_control_scheme(2); },
         [] { return VehicleController::control_scheme() == 0; }},
        {"GAMEPLAY.reward_count", [](Engine&) { GAMEPLAY::reward_count = 7; },
         [] { return GAMEPLAY::reward_count == 0; }},
        {"the advertising facade has woken", [](Engine& e) { e.create_object("ads").add<CallAds>(); },
         [] { return !CallAds::any_woken(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        {
            PlayDriver first(dir.path());
            c.set(first.engine());
            ASSERT_FALSE(c.fresh());
        }
        PlayDriver second(dir.path());
        EXPECT_TRUE(c.fresh());
    }
}

}  // namespace
}  // namespace wh
