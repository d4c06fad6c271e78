/*
 * Both updates write Image::selected on each choice they can reach, false as well as true, so a
 * mark moves by itself when the picture or scheme changes and no handler has to clear the old one.
 */
#include "shell/choice_marks.h"

#include "platform/vehicle_controller.h"

namespace wh {

void PictureChoiceMarks::update()
{
    const Image* picked = shown.get_if();
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (Image* choice = choices.get_if(static_cast<long long>(i)))
            choice->selected = picked != nullptr && choice->picture == picked->picture;
}

void ControlSchemeMarks::update()
{
    const int in_use = VehicleController::control_scheme();
    for (std::size_t i = 0; i < schemes.size(); ++i)
        if (Image* scheme = schemes.get_if(static_cast<long long>(i))) scheme->selected = static_cast<int>(i) == in_use;
}

}  // namespace wh
