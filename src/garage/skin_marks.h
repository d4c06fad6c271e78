#pragma once
// The garage's row of skin samples, kept in step with the shop every frame and read only from
// it: the skin worn marked as the player's choice (Image::selected), the skin shown pointed
// at, and a padlock on each skin that may not be worn yet.

#include "garage/player_selection_controller_qzt.h"
#include "platform/component.h"
#include "platform/ui_image.h"

namespace wh {

class SkinMarks : public Component {
    WH_COMPONENT(SkinMarks)
public:
    Ref<PlayerSelectionController_QZT> shop;
    RefList<Image> samples;         // entry k: skin k's sample
    RefList<SceneObject> pointers;  // entry k: shown while skin k is on show
    RefList<SceneObject> locks;     // entry k: shown while skin k may not be worn

    WH_FIELDS(shop, samples, pointers, locks)

protected:
    void update() override;
};

}  // namespace wh
