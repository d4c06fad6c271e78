#pragma once
// Switches crash reporting on when its scene starts: once the crash reporter's dependency check
// finds everything available, uncaught exceptions are reported as fatal crashes. A check that
// finds something missing leaves reporting off and writes one error line with the status.
//
// The check runs on a worker thread of the reporter's; its answer reaches this component on the
// game thread (Engine::post_to_game_thread), so switching reporting on and logging happen there
// like every other answer from outside, and only while this component lives.

#include "platform/component.h"

namespace wh {

class CrashlyticsInit : public Component {
    WH_COMPONENT(CrashlyticsInit)

protected:
    void start() override;
};

}  // namespace wh
