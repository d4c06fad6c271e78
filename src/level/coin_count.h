#pragma once
// The coins on the driving controls, on `count`. In a level that lays coins on the road (the
// objects tagged "coin" that are out when it starts) it shows how many of them the truck has
// taken, "n / N"; elsewhere the player's balance ("money"), read from the store each frame. Either
// way a coin picked up shows at once. It only reads the game.

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace wh {

class TextBase;

class CoinCount : public Component {
    WH_COMPONENT(CoinCount)
public:
    Ref<TextBase> count;

    static constexpr const char* coin_tag = "coin";

    WH_FIELDS(count, coins_, looked_)

protected:
    void update() override;

private:
    // The level's coins, found at the first frame, once the level's start-up has laid them out.
    std::vector<Ref<SceneObject>> coins_;
    bool looked_ = false;
};

}  // namespace wh
