#pragma once
// UI texts: the basic text and the advanced (rich) text. Both hold a string as written; the rich
// text keeps its size mark-up ("<size=100>30%</size>") for the front end to draw.

#include <string>

#include "platform/component.h"

namespace wh {

class TextBase : public Component {
public:
    std::string text;
};

class Text : public TextBase {
    WH_COMPONENT(Text)
public:
    WH_FIELDS(text)
};

class RichText : public TextBase {
    WH_COMPONENT(RichText)
public:
    WH_FIELDS(text)
};

}  // namespace wh
