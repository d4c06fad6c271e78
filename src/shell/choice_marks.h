#pragma once
// Marks the player's current choices on screen (Image::selected), read afresh every frame from
// what the game holds, never stored: the avatar and the flag picked on the profile screen (the
// choices showing the picture the profile card shows) and the control scheme the vehicles drive
// with (VehicleController::control_scheme; a choice the vehicles do not take stays unmarked).

#include "platform/component.h"
#include "platform/ui_image.h"

namespace wh {

// Marks, among `choices`, each one showing the picture `shown` shows.
class PictureChoiceMarks : public Component {
    WH_COMPONENT(PictureChoiceMarks)
public:
    RefList<Image> choices;
    Ref<Image> shown;

    WH_FIELDS(choices, shown)

protected:
    void update() override;
};

// Marks entry i of `schemes` while the vehicles drive with control scheme i.
class ControlSchemeMarks : public Component {
    WH_COMPONENT(ControlSchemeMarks)
public:
    RefList<Image> schemes;

    WH_FIELDS(schemes)

protected:
    void update() override;
};

}  // namespace wh
