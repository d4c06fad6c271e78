#pragma once
// The in-level controls and the timed advert break that both mode controllers carry: pause and
// resume, restart, home, a manual advert break, leaving a skipped cutscene's fast-forward,
// cycling the camera views, the control-change button, and every frame the advert timer.
//
// The controls work on the controller's own fields, which keep their names in each mode
// (`canvas` or `CANVAS`, `PANELS` or `panels`, …); the controller hands them over once, with
// what differs between the modes: the truck component, and the scene that restart reloads.
// The controller takes these handlers in as its own, and its routines `loadpause` and `COMLOD`
// are built here and run on the controller.

#include "platform/component.h"
#include "platform/routine.h"
#include "level/loading.h"
#include "level/truck.h"

namespace wh {

class LevelControls {
public:
    // The controller's fields the controls use.
    struct Fields {
        Ref<SceneObject>& driving_ui;          // hidden while paused
        RefList<SceneObject>& panels;          // [1] is the pause panel
        Ref<SceneObject>& dummyloading;        // shown before the pause panel
        Ref<SceneObject>& fast_forward_panel;  // hidden by ok
        RefList<SceneObject>& Cam0;
        int& ind;
        Ref<Loading>& LL;
        float& adTimer;
        float& adInterval;
        bool& isGameplayActive;
        Ref<SceneObject>& adWarningText;  // may be absent
        float& warningTimeBeforeAd;
    };
    // What differs between the modes.
    struct Mode {
        const char* scene;                // reloaded by RESTART
        const char* truck_name;           // for error lines
        Component* (*truck)();            // the mode's truck component, on the truck's object
    };

    LevelControls(Component& controller, Fields fields, Mode mode)
        : controller_(controller), f_(fields), mode_(mode)
    {
    }
    LevelControls(const LevelControls&) = delete;
    LevelControls& operator=(const LevelControls&) = delete;

    using Self = LevelControls;
    void pause();
    void RESUME();
    void RESTART();
    void HOME();
    void COMM();
    void ok();
    void CameraSwitch();
    void controlchange();
    // The controller takes these in as its own handlers (WH_HANDLERS_WITH).
    WH_MEMBER_HANDLERS(pause, RESUME, RESTART, HOME, COMM, ok, CameraSwitch, controlchange)

public:
    Routine loadpause();
    Routine COMLOD();
    // Each frame: counts game time towards the next timed advert, with its warning.
    void advert_timer();

private:
    Truck truck() const;

    Component& controller_;
    Fields f_;
    Mode mode_;
};

}  // namespace wh
