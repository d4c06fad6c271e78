#pragma once
// The walking controls — the walking stick and a pause button — shown only on foot: while one of
// `walkers` is out and none of `hidden_by` is up. The scene hides them under the driving
// controls (which a resume brings back on foot, and which then walk the walker) and under the
// level's loading and pause panels (while those are up no one walks). It only reads the game:
// its one change is to show or hide its own `controls`.

#include "platform/component.h"
#include "platform/ref.h"

namespace wh {

class Walker;

class OnFootControls : public Component {
    WH_COMPONENT(OnFootControls)
public:
    RefList<Walker> walkers;
    RefList<SceneObject> hidden_by;
    Ref<SceneObject> controls;

    WH_FIELDS(walkers, hidden_by, controls)

protected:
    void update() override;
};

}  // namespace wh
