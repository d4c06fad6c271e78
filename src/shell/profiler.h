#pragma once
// The profile screen's panels: the avatar groups, the flag panel's way back, and the quit
// confirmation.

#include "platform/component.h"

namespace wh {

class PROFILER : public Component {
    WH_COMPONENT(PROFILER)
public:
    Ref<SceneObject> PROFILEPANEL;
    Ref<SceneObject> EXITPANEL;
    Ref<SceneObject> FLAGPANEL;
    Ref<SceneObject> MALE;
    Ref<SceneObject> FEMALE;

    void EXIT();
    void EXITBACK();
    void YES();
    void FLAG();
    void MALEPANEL();
    void FEMALEPANEL();

    WH_FIELDS(PROFILEPANEL, EXITPANEL, FLAGPANEL, MALE, FEMALE)
    WH_HANDLERS(EXIT, EXITBACK, YES, FLAG, MALEPANEL, FEMALEPANEL)

protected:
    void start() override;
};

}  // namespace wh
