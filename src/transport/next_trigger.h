#pragma once
// A coin pick-up: the truck touching it pays 5 coins, plays the pick-up sound, shows the
// effects and removes the pick-up. The effects and the sound live outside the pick-up's own
// object, which is destroyed at once.

#include "platform/audio_source.h"
#include "platform/component.h"

namespace wh {

class NextTrigger : public Component {
    WH_COMPONENT(NextTrigger)
public:
    Ref<SceneObject> Particle;
    Ref<SceneObject> Coins;
    Ref<AudioSource> Collect;

    WH_FIELDS(Particle, Coins, Collect)

protected:
    void start() override;
    void on_trigger_enter(Collider& other) override;
};

}  // namespace wh
