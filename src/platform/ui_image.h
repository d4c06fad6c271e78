#pragma once
// A UI image: a picture (by name; empty for a plain block of colour), a colour that tints it, and
// a fill amount, kept within 0..1 (a progress bar draws through it, left to right).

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

    float fill() const { return fill_; }
    void set_fill(float amount) { fill_ = std::clamp(amount, 0.0f, 1.0f); }

    WH_FIELDS(picture, colour, fill_)

private:
    float fill_ = 1.0f;
};

}  // namespace wh
