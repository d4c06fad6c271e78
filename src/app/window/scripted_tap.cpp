/*
 * Finds where a scripted tap must land to press a button, or says why it cannot. The checks run
 * from the advert through the button's place to the view's own hit test.
 */
#include "app/window/scripted_tap.h"

#include "platform/frame_view.h"
#include "platform/scene_object.h"
#include "platform/ui_button.h"
#include "platform/ui_rect.h"

namespace wh::window {

TapPoint aim_tap(const FrameView& view, bool advert_covering, Button& button, const glm::vec2& window)
{
    const std::string& name = button.object().name();
    if (advert_covering) return {std::nullopt, "a full-screen advert covers " + name};
    const UiRect* rect = button.object().get<UiRect>();
    if (rect == nullptr) return {std::nullopt, "the button " + name + " has no place on screen"};
    const glm::vec2 at = rect->in_window(window).centre();
    // The far edges are outside: in a window 800 wide, x = 799.5 passes and 800 does not.
    if (at.x < 0 || at.y < 0 || at.x >= window.x || at.y >= window.y)
        return {std::nullopt, "the button " + name + " is off the screen"};
    const FrameHit hit = view.hit(FrameView::to_canvas(at, window));
    // The very same button must be hit; otherwise the reason names the element found there, or
    // "nothing".
    if (hit.button != &button) {
        const std::string other =
            hit.element != nullptr && hit.element->object != nullptr ? hit.element->object->name() : std::string("nothing");
        return {std::nullopt, "the button " + name + " is covered by " + other + " where a finger taps it"};
    }
    return {at, {}};
}

}  // namespace wh::window
