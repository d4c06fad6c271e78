#pragma once
// UI texts: the basic text and the advanced (rich) text. Both hold a string as written; the rich
// text keeps its size mark-up ("<size=100>30%</size>") for the front end to draw. A text is
// drawn centred in its rectangle, `font_size` canvas pixels high.

#include <string>
#include <string_view>

#include "platform/colour.h"
#include "platform/component.h"

namespace wh {

class TextBase : public Component {
public:
    std::string text;
    float font_size = 48.0f;
    Colour colour;

    // Shows `now`, touching `text` only where it differs: a label rewritten every frame with the
    // same words costs nothing.
    void show(std::string_view now)
    {
        if (text != now) text.assign(now);
    }
};

class Text : public TextBase {
    WH_COMPONENT(Text)
public:
    WH_FIELDS(text, font_size, colour)
};

class RichText : public TextBase {
    WH_COMPONENT(RichText)
public:
    WH_FIELDS(text, font_size, colour)
};

}  // namespace wh
