#include "shell/text_progress_animation.h"

#include <cmath>
#include <string>

#include "platform/engine.h"

namespace wh {

void TextProgressAnimation::update()
{
    timer += engine().frame_time();
    // A negative share counts as none; so does 0 / 0 (no duration, no time yet), where a count
    // that is not a number would otherwise reach the screen.
    float share = timer / duration;
    if (!(share > 0.0f)) share = 0.0f;
    if (share > 1.0f) share = 1.0f;
    const float percent = share * 100.0f;
    // The default rounding mode sends a value halfway between two whole numbers to the even one.
    const int shown = static_cast<int>(std::nearbyint(percent));
    progressText->text = std::to_string(shown) + "%";
}

}  // namespace wh
