/*
 * Polls the shop every frame, so a purchase or an ended preview shows without any call from it.
 */
#include "garage/skin_marks.h"

namespace wh {

void SkinMarks::update()
{
    const PlayerSelectionController_QZT* s = shop.get_if();
    if (s == nullptr) return;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto k = static_cast<long long>(i);
        // While locked skin 2 is previewed with 0 worn, sample 0 is selected and pointer 2 shown.
        if (Image* sample = samples.get_if(k)) sample->selected = k == s->worn_skin();
        if (SceneObject* pointer = pointers.get_if(k)) pointer->set_active(k == s->textureIndex);
        if (SceneObject* lock = locks.get_if(k)) lock->set_active(!s->wearable(static_cast<int>(k)));
    }
}

}  // namespace wh
