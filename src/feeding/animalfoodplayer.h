#pragma once
// The truck's trigger handling in the feeding scene. Reaching the animals' arrival volume holds
// the truck still with its engine off and starts the controller's arrival sequence; the walking
// character of level 0 reaching the truck starts the end of its walk. Both sequences run on this
// component, so they last as long as the truck, and each volume is switched off as it is met,
// so it acts once.

#include "platform/component.h"

namespace wh {

class ANIAMLFOOD;

class ANIMALFOODPLAYER : public Component {
    WH_COMPONENT(ANIMALFOODPLAYER)
public:
    Ref<ANIAMLFOOD> FOOD;

    // The truck's component: cached, else the first active one in the loaded scenes. The pause
    // and resume controls reach the truck's body and vehicle controller through it.
    static ANIMALFOODPLAYER* Instance();

    WH_FIELDS(_instance, FOOD)

protected:
    void on_trigger_enter(Collider& other) override;

private:
    friend void reset_animalfood_statics();

    static inline Ref<ANIMALFOODPLAYER> _instance;
};

}  // namespace wh
