#pragma once
// The ad network's adverts as the player sees them, drawn from the frame view: a shown
// full-screen advert covers the game with a countdown and a close button; each banner view on
// screen is a strip at its slot's position. The advertising manager only asks for them.
//
// A rewarded advert (rewarded or rewarded interstitial) reports its reward once it has been
// watched to the end of the countdown; closing it sooner forgoes the reward. The countdown runs
// on the engine's real clock, which advances in the same fixed steps as the frames, so a
// recorded session replays the same.

#include <glm/vec2.hpp>

#include "platform/ad_network.h"

struct ImDrawList;

namespace wh {

class Engine;
class FrameView;

namespace window {

class UiPainter;

class AdvertOverlay {
public:
    static constexpr double countdown_seconds = AdNetwork::auto_close_seconds;

    explicit AdvertOverlay(const UiPainter& painter) : painter_(painter) {}

    // Once per frame played: notes when the advert on screen came up.
    void update(Engine& engine);
    // Whether a full-screen advert is up: then nothing under it takes a touch.
    bool covering(Engine& engine) const;
    // Seconds left of the countdown of the advert on screen.
    double seconds_left(Engine& engine) const;
    // A rewarded advert on screen, watched to the end and not yet rewarded: true once.
    bool take_reward_due(Engine& engine);
    // Whether `point` is on the close button.
    bool on_close(const glm::vec2& point, const glm::vec2& window) const;

    void draw(const FrameView& view, ImDrawList& list, const glm::vec2& window, const glm::vec2& pointer) const;

private:
    struct Box {
        glm::vec2 min, max;
    };
    static Box close_box(const glm::vec2& window);

    const UiPainter& painter_;
    AdOnScreen shown_ = AdOnScreen::none;
    double shown_at_ = 0.0;
    bool rewarded_ = false;
};

}  // namespace window
}  // namespace wh
