#pragma once
// A UI image: a picture (by name; empty for a plain block of colour), a colour that tints it, a
// fill amount, kept within 0..1 (a progress bar draws through it, left to right), and whether it
// is marked as the player's current choice among its like (the avatar or flag picked, the
// control scheme in use, the skin worn): game code that reads the choice sets it every frame.

#include <algorithm>
#include <string>

#include "platform/colour.h"
#include "platform/component.h"

namespace wh {

class Image : public Component {
    WH_COMPONENT(Image)
public:
    std::string picture;
    Colour colour;
    bool selected = false;

    float fill() const { return fill_; }
    void set_fill(float amount) { fill_ = std::clamp(amount, 0.0f, 1.0f); }

    WH_FIELDS(picture, colour, selected, fill_)

private:
    float fill_ = 1.0f;
};

}  // namespace wh
