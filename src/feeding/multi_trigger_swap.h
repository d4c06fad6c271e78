#pragma once
// A food collector on a trigger volume of the feeding scene. Food of up to three tags that
// enters it is switched off, and for each piece the next object of that tag's list is switched
// on; the three lists share one position, so pieces of different tags advance the same count.
// Once the count reaches the tag's threshold, each further piece starts the controller's end of
// the feeding on foot (`delaygrasscom`) again, run on this collector.

#include <string>

#include "platform/component.h"

namespace wh {

class ANIAMLFOOD;

class MultiTriggerSwap : public Component {
    WH_COMPONENT(MultiTriggerSwap)
public:
    Ref<ANIAMLFOOD> anim;
    RefList<SceneObject> playerObjectsToEnable;   // for targetTag; threshold 4
    RefList<SceneObject> playerObjectsToEnable1;  // for targetTag1; threshold 6
    RefList<SceneObject> playerObjectsToEnable2;  // for targetTag2; threshold 4
    std::string targetTag = "grass";
    std::string targetTag1 = "cowgrass";
    std::string targetTag2 = "mixfood";
    int currentIndex = 0;  // shared by the three lists; it only grows

    // The count at which a piece of each tag ends the feeding: targetTag's, targetTag1's, targetTag2's.
    static constexpr int thresholds[3] = {4, 6, 4};

    WH_FIELDS(anim, playerObjectsToEnable, playerObjectsToEnable1, playerObjectsToEnable2, targetTag, targetTag1,
              targetTag2, currentIndex)

protected:
    void on_trigger_enter(Collider& other) override;
};

}  // namespace wh
