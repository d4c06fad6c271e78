#pragma once
// Counts a percentage from 0 to 100 over `duration` seconds of game time, shown as "N%" in its
// text: the look of progress on a loading overlay. The count never goes back: once `timer` has
// passed `duration` the text stays at "100%", and an overlay shown again goes on from where the
// count stood.

#include "platform/component.h"
#include "platform/ui_text.h"

namespace wh {

class TextProgressAnimation : public Component {
    WH_COMPONENT(TextProgressAnimation)
public:
    Ref<TextBase> progressText;
    float duration = 4.5f;  // seconds from 0 to 100 per cent
    float timer = 0.0f;     // game seconds counted so far

    WH_FIELDS(progressText, duration, timer)

protected:
    void update() override;
};

}  // namespace wh
