#pragma once
// Where a script's click lands in the window: where a finger would tap, on the middle of the
// button's place on screen — which must be on the screen, and must be the button itself, with
// no other element drawn over it there and no full-screen advert over everything.

#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace wh {

class Button;
class FrameView;

namespace window {

struct TapPoint {
    std::optional<glm::vec2> at;  // in window points; nullopt when the tap cannot land
    std::string why;              // why not, as the script's halt says it
};

// `view` as the model stands now, laid out for `window`.
TapPoint aim_tap(const FrameView& view, bool advert_covering, Button& button, const glm::vec2& window);

}  // namespace window
}  // namespace wh
