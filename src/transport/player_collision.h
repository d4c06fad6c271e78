#pragma once
// The truck's trigger handling in the transport scene. Animal, wall and finish volumes stop the
// truck (except the wall) and start the matching sequence of the level controller, run on this
// component so that it lasts as long as the truck; dust volumes raise the truck's drag and show
// the dust. The engine button starts the truck.

#include "platform/component.h"

namespace wh {

class GAMEPLAY;

class PlayerCollision : public Component {
    WH_COMPONENT(PlayerCollision)
public:
    Ref<GAMEPLAY> game;

    // The truck's component: cached, else the first active one in the loaded scenes.
    static PlayerCollision* Instance();

    // The engine button: the truck drives under its own power again.
    void engine();

    WH_FIELDS(_instance, game)
    WH_HANDLERS(engine)

protected:
    void start() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_leave(Collider& other) override;

private:
    friend void reset_player_collision();
    void brake();

    static inline Ref<PlayerCollision> _instance;
};

// Clears PlayerCollision's shared instance; a fresh engine runs it through content's reset_program_statics.
void reset_player_collision();

}  // namespace wh
