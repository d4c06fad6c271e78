#include "feeding/multi_trigger_swap.h"

#include "feeding/aniamlfood.h"
#include "platform/collider.h"
#include "platform/scene_object.h"

namespace wh {

// The tags are tried in order and the first that matches decides; tags compare exactly.
void MultiTriggerSwap::on_trigger_enter(Collider& other)
{
    const std::string& tag = other.object().tag();
    const RefList<SceneObject>* list = nullptr;
    int needed = 0;
    if (tag == targetTag) {
        list = &playerObjectsToEnable;
        needed = thresholds[0];
    } else if (tag == targetTag1) {
        list = &playerObjectsToEnable1;
        needed = thresholds[1];
    } else if (tag == targetTag2) {
        list = &playerObjectsToEnable2;
        needed = thresholds[2];
    } else {
        return;
    }

    // The piece is taken even when there is nothing left to show for it.
    other.object().set_active(false);
    if (currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= list->size()) return;
    SceneObject* shown = list->get_if(currentIndex);
    if (shown == nullptr) return;  // an absent entry does not advance the count
    shown->set_active(true);
    ++currentIndex;
    if (currentIndex >= needed) start_routine(anim->delaygrasscom());
}

}  // namespace wh
