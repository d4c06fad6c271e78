#pragma once
// How much food the player has gathered on foot, as they read it: "n / N" on `count`, where n is
// the level's collector's shared count and N the threshold of the one tag it listens for (the
// first of its tags that is not blank), and never more than N / N — the collector goes on
// counting past its threshold, but the player is done. `panel` shows while the level's collector
// is out (it rides on the walker, so while the level is fed on foot) and not otherwise. It only
// reads the game: nothing it does changes what the collector or the level do.

#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace wh {

class ANIAMLFOOD;
class MultiTriggerSwap;
class TextBase;

class FoodGathered : public Component {
    WH_COMPONENT(FoodGathered)
public:
    Ref<ANIAMLFOOD> food;                  // whose level is played
    RefList<MultiTriggerSwap> collectors;  // per level: its collector; absent for a level fed by truck
    Ref<SceneObject> panel;
    Ref<TextBase> count;

    WH_FIELDS(food, collectors, panel, count)

    // What `collector` has gathered, as shown: "n / N".
    static std::string gathered(const MultiTriggerSwap& collector);

protected:
    void update() override;
};

}  // namespace wh
