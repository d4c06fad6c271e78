#pragma once
// A material: the picture a visual is drawn with (its main texture, by name; empty for none) and a
// tint that multiplies the visual's own colours. A front end draws the texture by the look the
// game gave its name (Engine::looks), never by the name itself. Visuals hold their material shared, so changing
// one material changes every visual wearing it at once: the skin shop swaps the truck material's
// texture and every truck in every scene shows the new skin.

#include <string>

#include "platform/colour.h"

namespace wh {

struct Material {
    std::string main_texture;
    Colour colour;
};

}  // namespace wh
